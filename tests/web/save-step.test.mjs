// The Save page's own steps: the order summary it prints (what paper shows,
// and that it says what the desktop's summary says of the same file), Send
// by E-mail after Save (no second download, the file saved named), and the
// line that confirms Save.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { kRepository } from './harness.mjs';
import {
  closeWizard, field, kInspect, kOrders, openWizard, saveDownload, tab, takeMessage, typeOrder, useWizard,
} from './wizard.mjs';

useWizard();

const kSummaryText = process.env.KELMARK_SUMMARY_TEXT ?? join(kRepository, 'build/tests/web_summary_text');

// A file in a temporary folder for fn, removed after.
function withFile(bytes, fn) {
  const folder = mkdtempSync(join(tmpdir(), 'kelmark-save-step-'));
  try {
    const path = join(folder, 'order');
    writeFileSync(path, bytes);
    return fn(path);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The desktop's summary of the bytes as the file named name, in its plain
// lines (SummaryText).
function desktopSummary(bytes, name) {
  return withFile(bytes, (path) => execFileSync(kSummaryText, [path, name], { encoding: 'utf8' }));
}

function inspectedCheckCode(bytes) {
  return JSON.parse(execFileSync(kInspect, ['-'], { input: bytes })).check_code;
}

// The page's printed summary read back from what the page shows, in the
// desktop's plain lines.
function printedLines(page) {
  return page.locator('#OrderSummary').evaluate((summary) => {
    let text = `Kelmark order summary\nCheck code: ${summary.querySelector('.summary-check-code strong').textContent}\n`;
    for (const section of summary.querySelectorAll('.summary-section')) {
      const title = section.querySelector('h3').textContent;
      if (section.classList.contains('summary-map-section')) {
        text += `\n${title}\n  ${section.querySelector('.map-text').textContent}\n`;
        continue;
      }
      text += `\n${title}\n`;
      for (const row of section.querySelectorAll('tr')) {
        text += `  ${row.querySelector('th').textContent}: ${row.querySelector('td').textContent}\n`;
      }
    }
    return text;
  });
}

// The value of a row of the printed summary, by its caption.
const row = (page, caption) => page.locator('#OrderSummary tr')
  .filter({ has: page.getByRole('rowheader', { name: caption, exact: true }) }).locator('td');

// Rows of each order of kOrders (in its order), worked out by hand: the
// serial numbers counted in the order's style over its field (3 bytes
// hexadecimal ABCDEF + 99 = ABCE52; decimal ASCII keeps the digits typed,
// 1234 + 99 = 1333; BCD 99999999 + 99 = 100000098), the texts and their hex
// bytes, the device code of the hand-checked tests/data/directory_16k.0.
const kRows = [
  [
    ['Company', 'Acme Devices'], ['Contact', 'Jo Smith'], ['Phone', '(217) 555-0100'], ['Fax', '-'],
    ['Device', '16K-bits Kelmark (KM-16A/KM-16B) (code 5E)'], ['Width', '3 bytes'],
    ['Counting style', 'Hexadecimal'], ['First number (unit 1)', 'ABCDEF'],
    ['Last number for 100 units', 'ABCE52'], ['Text 1', 'none'], ['Text 2', 'none'],
    ['Date stamp', /^2003-06-15 14:05:09, version /],
  ],
  [
    ['Company', 'Zentrova Test Lab'], ['Mail stop', 'MS-12'], ['City, state, ZIP', 'Delft, 2611'],
    ['Layout', 'Raw (no file name)'], ['Width', '6 bytes'], ['First number (unit 1)', '1234'],
    ['Last number for 100 units', '1333'], ['Last number for 10000 units', '11233'],
    ['Text 1 characters', 'Hello'], ['Text 1 bytes (hex)', '48 65 6C 6C 6F'], ['Text 2 characters', 'World!'],
    ['Date stamp', /^2026-12-31 23:59:58, version /],
  ],
  [
    ['Company', 'Société Générale'], ['Contact', 'Zoë Åberg'], ['City, state, ZIP', 'Genève, GE, 1204'],
    ['Layout', /^Directory, file ORDR\.7, /], ['Write protection', 'Yes'], ['Width', '8 bytes'],
    ['First number (unit 1)', '99999999'], ['Last number for 100 units', '100000098'],
    ['Text type', 'Hexadecimal'], ['Text 1', 'none'], ['Text 2 bytes (hex)', '01 02 AB CD'],
    ['Date stamp', /^2024-02-29 00:00:01, version /],
  ],
];

const kButtons = ['Save', 'Send by E-mail…', 'Print summary', 'Back', 'Next', 'Open Project…'];

describe('the printed order summary', () => {
  for (const [index, order] of kOrders.entries()) {
    test(`paper shows the summary of the file saved, as the desktop does: ${order.title}`, async () => {
      const page = await openWizard({ stamp: order.stamp });
      await typeOrder(page, order);
      const download = await saveDownload(page);
      await page.emulateMedia({ media: 'print' });

      for (const name of kButtons) {
        assert.equal(await page.getByRole('button', { name, exact: true }).filter({ visible: true }).count(), 0, name);
      }
      assert.equal(await page.getByRole('tablist').isVisible(), false);
      assert.equal(await page.locator('#MemoryMapSave').isVisible(), false);
      const summary = page.getByRole('article', { name: 'Order summary' });
      assert.ok(await summary.isVisible());

      const checkCode = inspectedCheckCode(download.bytes);
      const large = summary.locator('.summary-check-code strong');
      assert.equal(await large.textContent(), checkCode);
      // In large type: at least twice the rows' size.
      assert.ok(await large.evaluate((code) => {
        const fontSize = (node) => parseFloat(getComputedStyle(node).fontSize);
        return fontSize(code) >= 2 * fontSize(code.closest('article').querySelector('td'));
      }));
      for (const [caption, value] of kRows[index]) {
        const shown = await row(page, caption).textContent();
        if (value instanceof RegExp) assert.match(shown, value, caption);
        else assert.equal(shown, value, caption);
      }
      assert.equal(await row(page, 'File name').textContent(), order.name);
      assert.equal(await printedLines(page), desktopSummary(download.bytes, order.name));

      // The map: every byte of the image a cell, the serial field's bytes in
      // its colour, each role's colour that of its legend swatch and kept on
      // paper.
      const map = await summary.evaluate((element) => {
        const cells = [...element.querySelectorAll('.summary-map .cell')];
        const swatches = [...element.querySelectorAll('.legend .swatch')];
        const colour = (node) => getComputedStyle(node).backgroundColor;
        const roleOf = (node) => [...node.classList].find((name) => name.startsWith('role-'));
        return {
          cells: cells.length,
          serial: cells.filter((cell) => cell.classList.contains('role-serial')).length,
          visible: cells.every((cell) => cell.offsetWidth > 0),
          exact: [...cells, ...swatches].every((node) => getComputedStyle(node).printColorAdjust === 'exact'),
          swatches: swatches.map((swatch) => [roleOf(swatch), colour(swatch),
            cells.filter((cell) => roleOf(cell) === roleOf(swatch)).map(colour)]),
        };
      });
      assert.equal(map.cells, 128);
      assert.equal(map.serial, 4 + order.countSteps);
      assert.ok(map.visible);
      assert.ok(map.exact);
      assert.ok(map.swatches.some(([role]) => role === 'role-serial'));
      const colours = new Set();
      for (const [role, colour, cells] of map.swatches) {
        assert.ok(cells.length > 0 && cells.every((cell) => cell === colour), role);
        assert.notEqual(colour, 'rgba(0, 0, 0, 0)', role);
        colours.add(colour);
      }
      assert.equal(colours.size, map.swatches.length); // no two roles alike
      await closeWizard(page);
    });
  }

  test('an order not saved yet prints the file Save would write, and says so', async () => {
    const order = kOrders[0];
    const page = await openWizard({ stamp: order.stamp });
    await typeOrder(page, order);
    await page.emulateMedia({ media: 'print' });
    assert.equal(await row(page, 'File name').textContent(), 'IDNR.0 (not saved yet)');
    assert.match(await row(page, 'Date stamp').textContent(), /^2003-06-15 14:05:09, /);
    const checkCode = await page.locator('#LabelCheckCode').textContent();
    assert.equal(checkCode, `Check code: ${await page.locator('.summary-check-code strong').textContent()}`);

    // The browser's own print (Ctrl+P) prints the order as it is then.
    await page.clock.setFixedTime(new Date(Date.UTC(2003, 5, 15, 15, 30, 0)));
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    assert.match(await row(page, 'Date stamp').textContent(), /^2003-06-15 15:30:00, /);

    // Printing is the button's act; the test stands in for the print dialog.
    await page.evaluate(() => { window.print = () => { window.printed = (window.printed ?? 0) + 1; }; });
    await page.emulateMedia({ media: 'screen' });
    await page.getByRole('button', { name: 'Print summary' }).click();
    assert.equal(await page.evaluate(() => window.printed), 1);

    // A change shows in the next print.
    await tab(page, 'Text (5)').click();
    await page.getByRole('radio', { name: 'Define both text sections.' }).check();
    await page.getByRole('group', { name: 'Enter Text As Characters:' }).getByLabel('Text 1').pressSequentially('Hi');
    await tab(page, 'Save (6)').click();
    await page.emulateMedia({ media: 'print' });
    assert.equal(await row(page, 'Text 1 characters').textContent(), 'Hi');
    assert.equal(await row(page, 'Text 1 bytes (hex)').textContent(), '48 69');
    await closeWizard(page);
  });

  test('an order that cannot be saved prints why, and the button says why instead of printing', async () => {
    const order = { ...kOrders[1], text1: 'TEST:1' };
    const page = await openWizard({ stamp: order.stamp });
    await typeOrder(page, order);
    const problem = 'Text 1 contains "ST:", which project files reserve for their own entries. Please change Text 1.';
    assert.equal(await page.locator('#LabelMapProblem').textContent(), problem);
    await page.evaluate(() => { window.print = () => { window.printed = true; }; });
    await page.getByRole('button', { name: 'Print summary' }).click();
    assert.equal(await takeMessage(page), `No summary can be printed yet: ${problem}`);
    assert.equal(await page.evaluate(() => window.printed), undefined);
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.locator('#OrderSummary .problem').textContent(), `No summary can be printed yet: ${problem}`);
    assert.equal(await page.locator('#OrderSummary table').count(), 0);
    await closeWizard(page);
  });

  test('the PDF Chromium prints holds the summary and none of the page\'s controls', async () => {
    const order = kOrders[2];
    const page = await openWizard({ stamp: order.stamp });
    await typeOrder(page, order);
    const download = await saveDownload(page);
    const pdf = await page.pdf({ format: 'A4', printBackground: false });
    const text = withFile(pdf, (path) => execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' }));
    assert.ok(text.includes(inspectedCheckCode(download.bytes)));
    assert.ok(text.includes('Société Générale'));
    assert.ok(text.includes('01 02 AB CD'));
    for (const control of ['Send by E-mail', 'Print summary', 'Congratulations', 'Next']) {
      assert.ok(!text.includes(control), control);
    }
    await closeWizard(page);
  });
});

describe('Save and Send by E-mail', () => {
  test('Save confirms on the page what it saved, until the order changes', async () => {
    const order = kOrders[2];
    const page = await openWizard({ stamp: order.stamp });
    await typeOrder(page, order);
    const status = page.getByRole('status');
    assert.equal(await status.textContent(), '');
    const download = await saveDownload(page);
    assert.equal(await status.textContent(),
      `Saved ORDR.7 to your downloads. Check code: ${inspectedCheckCode(download.bytes)}.`);
    // Moving about the order changes nothing.
    await tab(page, 'Text (5)').click();
    await tab(page, 'Save (6)').click();
    assert.match(await status.textContent(), /^Saved ORDR\.7 /);
    // A change does.
    await tab(page, 'Address (1)').click();
    await field(page, 'Contact:').pressSequentially('x');
    await tab(page, 'Save (6)').click();
    assert.equal(await status.textContent(), '');
    await closeWizard(page);
  });

  // [what happens between Save and Send by E-mail, whether Send downloads]
  const kSends = [
    ['nothing', false],
    ['a change of the order', true],
  ];
  for (const [between, downloads] of kSends) {
    test(`Send by E-mail after Save and ${between}: ${downloads ? 'a new download' : 'no second download'}`, async () => {
      const order = kOrders[0];
      const page = await openWizard({ stamp: order.stamp, settings: '{"orderAddress": "orders@kelmark.example"}' });
      await typeOrder(page, order);
      await saveDownload(page);
      if (downloads) {
        await tab(page, 'Address (1)').click();
        await field(page, 'Contact:').press('End');
        await field(page, 'Contact:').pressSequentially('e');
        await tab(page, 'Save (6)').click();
      }
      const downloaded = [];
      page.on('download', (download) => downloaded.push(download.suggestedFilename()));
      await page.getByRole('button', { name: 'Send by E-mail…' }).last().click();
      const message = await takeMessage(page);
      assert.match(message, /attach IDNR\.0/);
      assert.equal(/may have added a number .*attach the newest file of that name/s.test(message), downloads, message);
      for (let waited = 0; page.mailTo.length === 0 && waited < 5000; waited += 50) {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      assert.equal(page.mailTo.length, 1);
      const body = new URL(page.mailTo[0]).searchParams.get('body');
      assert.match(body, /\nFile: IDNR\.0\n$/);
      assert.match(body, downloads ? /Contact: Jo Smithe\n/ : /Contact: Jo Smith\n/);
      assert.deepEqual(downloaded, downloads ? ['IDNR.0'] : []);
      await closeWizard(page);
    });
  }
});
