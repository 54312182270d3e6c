// Send to the maker: offered only where the maker's order desk serves the
// page; the saved file posted byte for byte with its type and its key; the
// desk's receipt on the Save page (heard once, printed, axe-clean); every
// refusal and a lost connection said with its reason, the order kept, and a
// retry under the same key; a new Save a new key. The desk here is a small
// server of the test's own, answering as the desk's API does; and once the
// real one, kelmark-desk, where it is built.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { kRepository, kSite } from './harness.mjs';
import {
  chooseTab, closeWizard, command, desktopBytes, field, kAxe, kFixtures, kInspect, kOrders, messageBox,
  openThroughPicker, openWizard, saveDownload, stampDate, tab, takeMessage, typeOrder, useWizard, wizardContext,
  wizardOrigin,
} from './wizard.mjs';

// The person's own time zone: UTC+5:30 all year, so that a time shown in
// it is told apart from the desk's UTC.
const kZone = 'Asia/Kolkata';
useWizard({ timezoneId: kZone });

// The instant at which the clock of kZone shows stamp.
const zoneTime = (stamp) => new Date(stampDate(stamp).getTime() - 5.5 * 3600 * 1000);

// The desk's time of receipt in every answer, and as the person reads it in
// kZone (worked out by hand: 10:22:33 UTC is 15:52:33 there).
const kReceived = '2026-12-18T10:22:33Z';
const kReceivedThere = /^December 18, 2026 at 3:52:33\sPM GMT\+5:30$/;
const kFirstOrder = 17;
const kProjectType = 'application/x-kelmark-project';
const kUuid = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.wasm': 'application/wasm', '.txt': 'text/plain',
};

function inspectedCheckCode(bytes) {
  return JSON.parse(execFileSync(kInspect, ['-'], { input: bytes })).check_code;
}

// What poppler reads of a PDF: its page count and its text.
function readPdf(pdf) {
  const folder = mkdtempSync(join(tmpdir(), 'kelmark-receipt-'));
  try {
    const path = join(folder, 'printed.pdf');
    writeFileSync(path, pdf);
    return {
      pages: Number(/^Pages:\s+(\d+)$/m.exec(execFileSync('pdfinfo', [path], { encoding: 'utf8' }))[1]),
      text: execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' }),
    };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function readBody(request) {
  return new Promise((resolveBody, reject) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => resolveBody(Buffer.concat(chunks)));
    request.on('error', reject);
  });
}

function answerJson(response, status, value, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'application/json', ...headers });
  response.end(JSON.stringify(value));
}

// A stand-in for the maker's order desk on 127.0.0.1: the built page's
// files; GET /api/desk as `desk` says ('found', 'drop': the connection
// closed unanswered, 'html': a page that is no desk's answer); POST
// /api/orders answered by desk.script's answers in turn ({ status, json,
// headers }, { hold: a promise the answer waits for }, or 'lost': the order
// taken and the connection closed unanswered), then as a desk answers: one
// order per key, the same answer for the same key and bytes, 409 for other
// bytes, the check code kelmark-inspect finds. Every order request is kept
// in desk.requests. Each connection is closed after its answer, so that the
// browser sends nothing again by itself on a connection closed unanswered.
async function startDesk({ desk = 'found' } = {}) {
  const requests = [];
  const script = [];
  const orders = new Map(); // key -> { bytes, answer }
  const server = createServer(async (request, response) => {
    response.shouldKeepAlive = false;
    const { pathname } = new URL(request.url, 'http://desk');
    if (pathname === '/api/desk') {
      if (desk === 'drop') request.socket.destroy();
      else if (desk === 'html') response.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html><p>Hello');
      else answerJson(response, 200, { orders: '/api/orders' });
      return;
    }
    if (pathname === '/api/orders' && request.method === 'POST') {
      const body = await readBody(request);
      requests.push({ type: request.headers['content-type'], key: request.headers['idempotency-key'], body });
      let answer = script.shift();
      if (answer?.hold) {
        await answer.hold;
        answer = undefined;
      }
      if (answer && answer !== 'lost') {
        answerJson(response, answer.status, answer.json, answer.headers);
      } else {
        const key = request.headers['idempotency-key'];
        const known = orders.get(key);
        if (known && !known.bytes.equals(body)) {
          answerJson(response, 409, { error: 'this key was used for another file' });
        } else if (known) {
          answerJson(response, 200, known.answer);
        } else {
          const made = { order: kFirstOrder + orders.size, check_code: inspectedCheckCode(body), received: kReceived };
          orders.set(key, { bytes: body, answer: made });
          if (answer === 'lost') request.socket.destroy();
          else answerJson(response, 201, made);
        }
      }
      return;
    }
    const path = normalize(join(kSite, pathname === '/' ? 'index.html' : decodeURIComponent(pathname)));
    if (request.method !== 'GET' || !path.startsWith(kSite + sep) || !kTypes[extname(path)]) {
      response.writeHead(404).end();
      return;
    }
    try {
      const file = await readFile(path);
      response.writeHead(200, { 'Content-Type': kTypes[extname(path)], 'Cache-Control': 'no-cache' }).end(file);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolveListen) => { server.listen(0, '127.0.0.1', resolveListen); });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    script,
    orders,
    stop: () => new Promise((resolveClose) => {
      server.closeAllConnections();
      server.close(resolveClose);
    }),
  };
}

// A test with a desk of its own, stopped after.
async function withDesk(options, fn) {
  const desk = await startDesk(options);
  try {
    return await fn(desk);
  } finally {
    await desk.stop();
  }
}

// The page from the desk, once it has asked the desk whether it is one.
async function openFromDesk(desk, options = {}) {
  const page = await openWizard({ ...options, origin: desk.origin });
  await page.waitForFunction(() => document.documentElement.dataset.orderDesk !== undefined);
  return page;
}

// The Save page's button (the menu has one of the same name).
const sendButton = (page) => page.locator('#ButtonSendToMaker');
const receipt = (page) => page.getByRole('region', { name: 'Your order has been received' });

// The receipt as shown: its rows by their terms, and the <time>'s datetime.
function receiptShown(page) {
  return receipt(page).evaluate((region) => ({
    ...Object.fromEntries([...region.querySelectorAll('dt')].map((term) => [term.textContent,
      term.nextElementSibling.textContent])),
    datetime: region.querySelector('time').getAttribute('datetime'),
  }));
}

// The browser's console line for a load the desk refused or dropped, taken
// from the page's problems (it is expected), with the text it had.
function takeLoadFailure(page) {
  const index = page.problems.findIndex((problem) => problem.startsWith('console: Failed to load resource'));
  assert.notEqual(index, -1, 'a failed load in the console');
  return page.problems.splice(index, 1)[0];
}

const checkCodeShown = async (page) => (await page.locator('#LabelCheckCode').textContent()).replace(/^Check code: /, '');

// Resolves once done() holds (what the desk has been sent).
async function until(done) {
  while (!done()) await new Promise((resolveWait) => { setTimeout(resolveWait, 20); });
}

// Sends with the Save page's button and waits for what it ends in: the
// receipt shown or a message.
async function sendAndWait(page) {
  await sendButton(page).click();
  await page.waitForFunction(() => document.getElementById('MessageBox').open
    || !document.getElementById('OrderReceipt').hidden);
}

describe('where Send to the maker is offered', () => {
  // [where the page comes from, and how]
  const kServers = [
    ['the project\'s plain web server (404)', 'plain'],
    ['a server that drops the question', 'drop'],
    ['a server that answers with a page of its own', 'html'],
  ];
  for (const [title, desk] of kServers) {
    test(`not from ${title}`, async () => {
      const check = async (page) => {
        await page.waitForFunction(() => document.documentElement.dataset.orderDesk !== undefined);
        await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
        await tab(page, 'Save (6)').click();
        assert.equal(await page.getByRole('button', { name: 'Send to the maker' }).count(), 0);
        assert.equal(await page.getByRole('button', { name: 'Send by E-mail…' }).count(), 2);
      };
      if (desk === 'plain') {
        const page = await openWizard({ origin: wizardOrigin() });
        await check(page);
        await closeWizard(page);
        return;
      }
      await withDesk({ desk }, async (server) => {
        const page = await openWizard({ origin: server.origin });
        await check(page);
        if (desk === 'drop') takeLoadFailure(page);
        await closeWizard(page);
      });
    });
  }

  test('from the maker\'s order desk: beside Send by E-mail on the Save page and in the menu', async () => {
    await withDesk({}, async (desk) => {
      const page = await openFromDesk(desk);
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      await tab(page, 'Save (6)').click();
      for (const place of [page.locator('.save-buttons'), page.getByRole('navigation', { name: 'Project' })]) {
        const names = await place.getByRole('button').allTextContents();
        assert.equal(names[names.indexOf('Send by E-mail…') + 1], 'Send to the maker');
      }
      assert.equal(desk.requests.length, 0); // asking sends nothing
      await closeWizard(page);
    });
  });
});

describe('an order sent', () => {
  test('unsaved: saved first, posted byte for byte with its type and a key, and receipted on the Save page', async () => {
    await withDesk({}, async (desk) => {
      const order = kOrders[0];
      const page = await openFromDesk(desk);
      await page.clock.setFixedTime(zoneTime(order.stamp));
      await typeOrder(page, order);
      const [download] = await Promise.all([page.waitForEvent('download'), sendAndWait(page)]);
      const saved = readFileSync(await download.path());

      // The file of the hand-checked reference, downloaded and posted alike.
      assert.deepEqual(saved, readFileSync(join(kFixtures, order.reference)));
      assert.deepEqual(saved, desktopBytes(order));
      assert.equal(desk.requests.length, 1);
      const [sent] = desk.requests;
      assert.deepEqual(sent.body, saved);
      assert.equal(sent.type, kProjectType);
      assert.match(sent.key, kUuid);

      const checkCode = inspectedCheckCode(saved);
      assert.equal(await checkCodeShown(page), checkCode);
      const { Received: received, ...rows } = await receiptShown(page);
      assert.deepEqual(rows, { 'Order number': String(kFirstOrder), 'Check code': checkCode, File: 'IDNR.0', datetime: kReceived });
      assert.match(received, kReceivedThere);
      // Said once: by the page's live region, the receipt itself being none.
      await page.waitForFunction(() => document.getElementById('Announcer').textContent.startsWith('Your order'));
      assert.match((await page.locator('#Announcer').textContent()).trim(), new RegExp(
        `^Your order has been received: order number 17, check code ${checkCode}, received December 18, 2026 at `
        + '3:52:33\\sPM GMT\\+5:30, file IDNR\\.0\\.$'));
      assert.equal(await receipt(page).evaluate((region) => region.closest('[aria-live], [role="status"]')), null);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'ButtonSendToMaker');
      assert.equal(await sendButton(page).getAttribute('aria-busy'), null);

      // Printed above the summary of the same file, without the page's buttons.
      await page.emulateMedia({ media: 'print' });
      assert.ok(await receipt(page).isVisible());
      assert.ok(await page.getByRole('article', { name: 'Order summary' }).isVisible());
      assert.equal(await page.locator('.summary-check-code strong').textContent(), checkCode);
      for (const name of ['Print receipt', 'Send to the maker', 'Save']) {
        assert.equal(await page.getByRole('button', { name, exact: true }).filter({ visible: true }).count(), 0, name);
      }
      // On one sheet of either size with the summary, as Chromium prints it.
      for (const format of ['A4', 'Letter']) {
        const printed = readPdf(await page.pdf({ format }));
        assert.equal(printed.pages, 1, format);
        assert.match(printed.text, /Your order has been received\s+Order number\s+17\s+Received\s+December 18, 2026 at 3:52:33\sPM GMT\+5:30\s+File\s+IDNR\.0/, format);
        assert.ok(printed.text.includes(checkCode), format);
        assert.ok(printed.text.includes('Memory map'), format);
        assert.ok(!printed.text.includes('Print receipt'), format);
      }
      await page.emulateMedia({ media: 'screen' });
      await page.evaluate(() => { window.print = () => { window.printed = (window.printed ?? 0) + 1; }; });
      await receipt(page).getByRole('button', { name: 'Print receipt' }).click();
      assert.equal(await page.evaluate(() => window.printed), 1);
      await closeWizard(page);
    });
  });

  test('again: unchanged, the same key and bytes and one order; after a new Save, a new key', async () => {
    await withDesk({}, async (desk) => {
      const page = await openFromDesk(desk);
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      await tab(page, 'Save (6)').click();
      const saved = await saveDownload(page);
      const downloads = [];
      page.on('download', (download) => downloads.push(download.suggestedFilename()));
      await sendAndWait(page);
      await sendButton(page).click();
      await until(() => desk.requests.length === 2);
      await page.waitForFunction(() => !document.getElementById('ButtonSendToMaker').hasAttribute('aria-busy'));
      assert.equal(desk.orders.size, 1);
      assert.equal(desk.requests[0].key, desk.requests[1].key);
      for (const { body } of desk.requests) assert.deepEqual(body, saved.bytes);
      assert.equal((await receiptShown(page))['Order number'], String(kFirstOrder));
      assert.deepEqual(downloads, []); // the file saved is the one sent: no second download

      // A new Save of the same order is a new file, with a key of its own.
      await saveDownload(page);
      assert.equal(await receipt(page).count(), 0); // the receipt was the earlier file's
      await sendAndWait(page);
      assert.equal(desk.requests.length, 3);
      assert.notEqual(desk.requests[2].key, desk.requests[0].key);
      assert.equal((await receiptShown(page))['Order number'], String(kFirstOrder + 1));

      // A change: the receipt goes with the file it was for, and Send saves anew.
      await tab(page, 'Address (1)').click();
      await field(page, 'Contact:').pressSequentially('x');
      await tab(page, 'Save (6)').click();
      assert.equal(await receipt(page).count(), 0);
      const [changed] = await Promise.all([page.waitForEvent('download'), sendAndWait(page)]);
      assert.deepEqual(desk.requests[3].body, readFileSync(await changed.path()));
      assert.equal(new Set(desk.requests.map(({ key }) => key)).size, 3);
      await closeWizard(page);
    });
  });

  test('a double click sends once: the button is busy until the desk answers', async () => {
    await withDesk({}, async (desk) => {
      const page = await openFromDesk(desk);
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      await tab(page, 'Save (6)').click();
      await saveDownload(page);
      let release;
      desk.script.push({ hold: new Promise((resolveHold) => { release = resolveHold; }) });
      await sendButton(page).dblclick();
      await page.waitForFunction(() => document.getElementById('ButtonSendToMaker').getAttribute('aria-busy') === 'true');
      assert.equal(await sendButton(page).getAttribute('aria-disabled'), 'true');
      await sendButton(page).click({ force: true }); // Playwright waits for a button it finds disabled
      release();
      await receipt(page).waitFor();
      assert.equal(desk.requests.length, 1);
      assert.equal(await sendButton(page).getAttribute('aria-busy'), null);
      await closeWizard(page);
    });
  });

  test('from the menu on a phone, on another page: the receipt is said in a message, and on the Save page after', async () => {
    await withDesk({}, async (desk) => {
      const page = await openFromDesk(desk, { viewport: { width: 360, height: 640 } });
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      const [download] = await Promise.all([page.waitForEvent('download'), command(page, 'Send to the maker')]);
      const checkCode = inspectedCheckCode(readFileSync(await download.path()));
      assert.match(await takeMessage(page), new RegExp(`^Your order has been received: order number 17, check code ${checkCode}, `));
      await chooseTab(page, 'Save (6)');
      assert.equal((await receiptShown(page))['Check code'], checkCode);
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= 360, `${width} pixels wide`);
      await closeWizard(page);
    });
  });

  test('axe-core finds no violation with the receipt shown, light and dark', async () => {
    await withDesk({}, async (desk) => {
      const page = await openFromDesk(desk);
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      await tab(page, 'Save (6)').click();
      await Promise.all([page.waitForEvent('download'), sendAndWait(page)]);
      await page.evaluate(kAxe);
      for (const scheme of ['light', 'dark']) {
        await page.emulateMedia({ colorScheme: scheme });
        const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        assert.deepEqual(result.violations.map((v) => `${scheme}: ${v.id} (${v.nodes.map((n) => n.target).join(' ')})`), []);
      }
      await closeWizard(page);
    });
  });
});

describe('an order the desk does not take', () => {
  // [what goes wrong, the desk's answer (or 'offline': the browser is),
  //  what the message must say, what the browser logs of the failed load]
  const kFailures = [
    ['a damaged file (400)', { status: 400, json: { error: 'the info packet at offset 128: its CRC is D8CF, its bytes give 8B5A' } },
      /did not take the order: the info packet at offset 128: its CRC is D8CF, its bytes give 8B5A\./, /status of 400\b/],
    ['a file over 64 KiB (413)', { status: 413, json: { error: 'a project file is at most 65536 bytes' } },
      /did not take the order: a project file is at most 65536 bytes\./, /status of 413\b/],
    ['a wrong type (415)', { status: 415, json: { error: 'orders are sent as application/x-kelmark-project' } },
      /did not take the order: orders are sent as application\/x-kelmark-project\./, /status of 415\b/],
    ['the key of another file (409)', { status: 409, json: { error: 'this key was used for another file' } },
      /did not take the order: this key was used for another file\./, /status of 409\b/],
    ['too many orders (429)', { status: 429, headers: { 'Retry-After': '42' }, json: { error: 'slow down' } },
      /too many orders from this address; try again in 42 seconds\. .*nothing was sent/, /status of 429\b/],
    ['trouble at the desk (500)', { status: 500, json: { error: 'the order store cannot be written' } },
      /had a problem: the order store cannot be written\. .*send it again/, /status of 500\b/],
    ['a receipt with no order number (201)', { status: 201, json: { check_code: 'WZC8-FWE3' } },
      /answered, but not with a receipt \(HTTP 201\)/, null],
    ['the answer lost on the way (the order taken)', 'lost',
      /^Could not reach the maker's order desk, or it did not answer; your order is kept in this page\. .*is not made again/,
      /ERR_EMPTY_RESPONSE/],
    ['the browser offline', 'offline',
      /^Could not reach the maker's order desk; your order is kept in this page, nothing was sent\./,
      /ERR_INTERNET_DISCONNECTED/],
  ];
  for (const [title, answer, said, logged] of kFailures) {
    test(`${title}: said with its reason, the order kept, and sent again under the same key`, async () => {
      await withDesk({}, async (desk) => {
        const page = await openFromDesk(desk);
        const keys = []; // of every order sent, as the browser sent it (or tried to)
        page.on('request', (request) => {
          if (request.url() === `${desk.origin}/api/orders`) keys.push(request.headers()['idempotency-key']);
        });
        await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
        await tab(page, 'Save (6)').click();
        if (answer === 'offline') await page.context().setOffline(true);
        else desk.script.push(answer);
        let download;
        try {
          [download] = await Promise.all([page.waitForEvent('download'), sendAndWait(page)]);
        } finally {
          await page.context().setOffline(false);
        }
        const saved = readFileSync(await download.path());
        assert.equal(await messageBox(page).locator('h2').textContent(), 'Error');
        assert.match(await takeMessage(page), said);
        if (logged) assert.match(takeLoadFailure(page), logged);
        // Kept: the page, the entries, the file saved; no receipt; the keyboard back on the button.
        await page.waitForFunction(() => document.activeElement?.id === 'ButtonSendToMaker');
        assert.equal(await page.getByRole('tab', { selected: true }).textContent(), 'Save (6)');
        assert.match(await page.locator('#LabelSaved').textContent(), /^Saved IDNR\.0 to your downloads\./);
        assert.equal(await receipt(page).count(), 0);
        await tab(page, 'Address (1)').click();
        assert.equal(await field(page, 'Company Name:').inputValue(), 'Zentrova Test Lab');
        await tab(page, 'Save (6)').click();

        // Sent again (the desk answers now): the same file, the same key, one order.
        await sendButton(page).click();
        await receipt(page).waitFor();
        assert.equal(keys.length, 2);
        assert.match(keys[0], kUuid);
        assert.equal(keys[1], keys[0]);
        assert.deepEqual(desk.requests.map(({ key }) => key), answer === 'offline' ? [keys[0]] : keys);
        for (const { body } of desk.requests) assert.deepEqual(body, saved);
        assert.equal(desk.orders.size, 1);
        assert.equal((await receiptShown(page))['Order number'], String(kFirstOrder));
        await closeWizard(page);
      });
    });
  }

  test('a receipt whose check code is not the order\'s own is said as an error, not shown as a receipt', async () => {
    await withDesk({}, async (desk) => {
      const page = await openFromDesk(desk);
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      await tab(page, 'Save (6)').click();
      desk.script.push({ status: 201, json: { order: 99, check_code: 'AAAA-AAAA', received: kReceived } });
      await Promise.all([page.waitForEvent('download'), sendAndWait(page)]);
      const own = await checkCodeShown(page);
      assert.notEqual(own, 'AAAA-AAAA');
      assert.equal(await messageBox(page).locator('h2').textContent(), 'Error');
      const said = await takeMessage(page);
      assert.match(said, /order as number 99, but with check code AAAA-AAAA, where the order you saved has /);
      assert.ok(said.includes(own), said);
      assert.equal(await receipt(page).count(), 0);
      await closeWizard(page);
    });
  });
});

// The maker's order desk as built: it serves the page from a folder of its
// own data and takes the order; the file it keeps, asked for through its
// API with a token of the test's, is the file the page saved.
const kDesk = process.env.KELMARK_DESK ?? join(kRepository, 'build/src/desk/kelmark-desk');
const kUnits = process.env.KELMARK_UNITS ?? join(kRepository, 'build/src/units/kelmark-units');
const kMaker = { name: 'ana.kovac', password: 'a long test password' };

// The files of a folder, by name.
function filesIn(folder) {
  return Object.fromEntries(readdirSync(folder).sort().map((name) => [name, readFileSync(join(folder, name))]));
}

// The files of a zip archive, unpacked by Python's zipfile (a reader of
// its own, not the desk's libzip).
function unzipped(zip, scratch) {
  const archive = join(scratch, 'run.zip');
  writeFileSync(archive, zip);
  execFileSync('python3', ['-m', 'zipfile', '-e', archive, join(scratch, 'unpacked')]);
  return filesIn(join(scratch, 'unpacked'));
}

// What kelmark-units writes for the order file: units 1 to count.
function unitsWritten(file, count, format, scratch) {
  const order = join(scratch, 'order.0');
  writeFileSync(order, file);
  execFileSync(kUnits, ['--count', String(count), '--format', format, '--out', join(scratch, 'units'), order]);
  return filesIn(join(scratch, 'units'));
}

// The maker signs in to the desk's pages, finds the order by its check code
// and downloads its file and a production run.
async function makerFetches(origin, checkCode, scratch) {
  const page = await wizardContext().newPage();
  try {
    await page.goto(`${origin}/desk/`);
    await page.getByLabel('Name').fill(kMaker.name);
    await page.getByLabel('Password').fill(kMaker.password);
    await page.getByRole('button', { name: 'Sign in' }).click();
    const row = page.getByRole('row').filter({ hasText: checkCode });
    assert.equal(await row.count(), 1, 'the order in the queue');
    await row.getByRole('link').click();
    await page.getByRole('heading', { name: new RegExp(`check code ${checkCode}`) }).waitFor();
    const [file] = await Promise.all([page.waitForEvent('download'),
      page.getByRole('link', { name: /^Download order-\d+\.0$/ }).click()]);
    await page.getByLabel('Units').fill('7');
    await page.getByLabel('Format').selectOption('srec');
    const [run] = await Promise.all([page.waitForEvent('download'),
      page.getByRole('button', { name: 'Download the run (zip)' }).click()]);
    return { file: readFileSync(await file.path()), run: unzipped(readFileSync(await run.path()), scratch) };
  } finally {
    await page.close();
  }
}

describe('the order desk, kelmark-desk', () => {
  const skip = existsSync(kDesk) ? false : `kelmark-desk is not built (${kDesk})`;
  test('takes the order the page sends; the maker finds it and downloads the same bytes and their production run', { skip }, async () => {
    const data = mkdtempSync(join(tmpdir(), 'kelmark-desk-'));
    let desk;
    try {
      const token = /kd_\d+_[0-9a-f]{64}/.exec(execFileSync(kDesk, ['--data', data, '--add-token', 'browser-test'],
        { encoding: 'utf8' }))?.[0];
      assert.ok(token, 'a token printed');
      execFileSync(kDesk, ['--data', data, '--add-maker', kMaker.name], { input: `${kMaker.password}\n` });
      desk = spawn(kDesk, ['--data', data, '--site', kSite, '--listen', '127.0.0.1', '--port', '0'],
        { stdio: ['ignore', 'pipe', 'inherit'] });
      const origin = await new Promise((resolveOrigin, reject) => {
        let said = '';
        desk.once('error', reject);
        desk.once('exit', (code) => reject(new Error(`kelmark-desk ended (${code})`)));
        desk.stdout.on('data', (data) => {
          said += data;
          const page = /The customer's page: (http:\/\/127\.0\.0\.1:\d+)\//.exec(said);
          if (page) resolveOrigin(page[1]);
        });
      });
      desk.removeAllListeners('exit');

      const page = await openWizard({ origin });
      await page.waitForFunction(() => document.documentElement.dataset.orderDesk === 'found');
      const order = kOrders[2];
      await page.clock.setFixedTime(zoneTime(order.stamp));
      await typeOrder(page, order);
      const [download] = await Promise.all([page.waitForEvent('download'), sendAndWait(page)]);
      const saved = readFileSync(await download.path());
      assert.deepEqual(saved, desktopBytes(order));
      const { Received: received, ...rows } = await receiptShown(page);
      assert.equal(rows['Check code'], inspectedCheckCode(saved));
      assert.equal(rows.File, 'ORDR.7');
      assert.match(rows['Order number'], /^[1-9]\d*$/);
      // The desk's own clock: the time shown is that instant in the person's zone.
      const instant = new Date(rows.datetime);
      assert.equal(received, instant.toLocaleString('en-US', { dateStyle: 'long', timeStyle: 'long', timeZone: kZone }));

      const asked = (path) => fetch(`${origin}${path}`, { headers: { Authorization: `Bearer ${token}` } });
      const kept = await asked(`/api/orders/${rows['Order number']}/file`);
      assert.equal(kept.status, 200);
      assert.deepEqual(Buffer.from(await kept.arrayBuffer()), saved);
      const listed = await (await asked(`/api/orders/${rows['Order number']}`)).json();
      assert.equal(listed.check_code, rows['Check code']);
      assert.equal(new Date(listed.received).getTime(), instant.getTime());

      // Sent again: the desk answers with the same order.
      await sendButton(page).click();
      await page.waitForFunction(() => !document.getElementById('ButtonSendToMaker').hasAttribute('aria-busy'));
      assert.equal((await receiptShown(page))['Order number'], rows['Order number']);
      const all = await (await asked('/api/orders')).json();
      assert.equal(all.orders.length, 1);
      await closeWizard(page);

      const { file, run } = await makerFetches(origin, rows['Check code'], data);
      assert.deepEqual(file, saved);
      const written = unitsWritten(saved, 7, 'srec', data);
      assert.equal(Object.keys(written).length, 8);
      assert.deepEqual(run, written);
    } finally {
      if (desk && desk.exitCode === null) {
        const ended = new Promise((resolveEnd) => { desk.once('exit', resolveEnd); });
        desk.kill('SIGTERM');
        await ended;
      }
      rmSync(data, { recursive: true, force: true });
    }
  });
});
