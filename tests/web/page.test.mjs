// The browser page in Debian's Chromium, found by role and label as a
// person's assistive technology finds it: orders typed through the page
// download the bytes the desktop's core builds for the same entries; the
// test files open with every page read back; damaged files get their
// messages; an order made with the keyboard alone; axe-core finds nothing on
// any page; a phone's screen needs no sideways scrolling; the page asks for
// nothing but its own files.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  chooseTab, closeWizard, desktopBytes, field, kAxe, kFixtures, kInspect, kNotValid, kOrders, kRange, kRequired,
  messageBox,
  next, openThroughPicker, openWizard, rawFile, saveDownload, tab, takeMessage, typeOrder, useWizard,
} from './wizard.mjs';

useWizard();

// ---- The tests ----

describe('orders typed through the page', () => {
  for (const order of kOrders) {
    test(`download equals the desktop's bytes: ${order.title}`, async () => {
      const page = await openWizard({ stamp: order.stamp });
      await typeOrder(page, order);
      assert.equal(await page.getByRole('tab', { selected: true }).textContent(), 'Save (6)');
      const checkCode = await page.locator('#LabelCheckCode').textContent();
      // The serial field is coloured by its role's key, and named in the legend.
      assert.ok(await page.locator('#MemoryMapSave .role-serial').count() > 0);
      assert.ok((await page.locator('#MemoryMapLegend').textContent()).includes('serial field'));
      const download = await saveDownload(page);
      assert.equal(download.name, order.name);
      assert.deepEqual(download.bytes, desktopBytes(order));
      // The Save page showed the code the maker's inspector finds in the file.
      const inspected = JSON.parse(execFileSync(kInspect, ['-'], { input: download.bytes }));
      assert.equal(checkCode, `Check code: ${inspected.check_code}`);
      if (order.reference) assert.deepEqual(download.bytes, readFileSync(join(kFixtures, order.reference)));
      await closeWizard(page);
    });
  }

  test('the module answers in the names and fields that form-contract.js lists', async () => {
    const page = await openWizard();
    const file = [...readFileSync(join(kFixtures, 'directory_16k.0'))];
    const found = await page.evaluate(async (file) => {
      const contract = await import('./form-contract.js');
      const core = await (await import('./kelmark-core.js')).default();
      const form = new core.WizardForm(undefined, 'kelmark-settings.json');
      const sorted = (list) => [...list].sort();
      return {
        kinds: [sorted(core.controlKinds()), sorted(Object.values(contract.ControlKinds))],
        used: [sorted(new Set(form.controls().map((control) => control.kind))),
          sorted(Object.values(contract.ControlKinds))],
        messageKinds: [sorted(core.messageKinds()), sorted(Object.values(contract.MessageKinds))],
        // A refused page change has every field, a message among them.
        outcome: [sorted(Object.keys(form.requestPage(1))), sorted(contract.OutcomeFields)],
        message: sorted(Object.keys(form.requestPage(1).messages[0])),
        state: [sorted(Object.keys(form.state('EditNum'))), sorted(contract.StateFields)],
        // The map of an order that can be built has every field.
        map: [form.open(new Uint8Array(file)).accepted
          && sorted(Object.keys(form.memoryMap({ year: 2026, month: 1, day: 2, hour: 3, minute: 4, second: 5 }))),
        sorted(contract.MemoryMapFields)],
      };
    }, file);
    for (const [what, [module, listed]] of Object.entries(found).filter(([key]) => key !== 'message')) {
      assert.deepEqual(module, listed, what);
    }
    assert.deepEqual(found.message, ['kind', 'text']);
    await closeWizard(page);
  });

  test('a page with a required entry missing is not left; its list leads to it', async () => {
    const page = await openWizard();
    await field(page, 'Company Name:').pressSequentially('Acme');
    await next(page);
    const summary = page.getByRole('group', { name: kRequired });
    assert.equal(await page.getByRole('tab', { selected: true }).textContent(), 'Address (1)');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'ErrorSummary');
    await summary.getByRole('link').first().click();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'EditContact');
    // The field stays marked until it changes.
    const contact = field(page, 'Contact:');
    assert.equal(await contact.getAttribute('aria-invalid'), 'true');
    assert.match(await page.locator(`#${await contact.getAttribute('aria-describedby')}`).textContent(), /Required/);
    await contact.pressSequentially('J');
    assert.equal(await contact.getAttribute('aria-invalid'), 'false');
    await contact.press('Backspace');
    // Filters and limits are the form's: letters never reach the phone number.
    await page.getByRole('group', { name: 'Phone:' }).getByLabel('Number:').pressSequentially('5a5b-0');
    assert.equal(await page.getByRole('group', { name: 'Phone:' }).getByLabel('Number:').inputValue(), '55-0');
    await field(page, 'Contact:').fill('x'.repeat(45));
    assert.equal((await field(page, 'Contact:').inputValue()).length, 40);
    await closeWizard(page);
  });

  test('the page\'s notice line names what typing leaves out and what a choice puts aside', async () => {
    const page = await openWizard();
    const notice = page.locator('#PageNotice');
    assert.equal(await notice.isVisible(), false);
    await field(page, 'City:').pressSequentially('São Paulo');
    assert.equal(await field(page, 'City:').inputValue(), 'So Paulo');
    assert.equal(await notice.textContent(), '"ã" left out of City: a project file cannot hold it.');
    assert.ok(await notice.isVisible());
    await field(page, 'City:').fill('');

    // Down, then Up on the counting style leaves the start number as typed.
    await typeOrder(page, kOrders[0]);
    await tab(page, 'Serialization (4)').click();
    assert.equal(await notice.isVisible(), false); // news only on the page it was given on
    const start = field(page, 'Please Input Serialization Starting Number:');
    assert.equal(await start.inputValue(), 'ABCDEF');
    await field(page, 'Counting Style:').focus();
    await page.keyboard.press('ArrowDown');
    assert.equal(await start.inputValue(), '');
    assert.match(await notice.textContent(), /^Serialization starting number ABCDEF put aside: Decimal \(BCD\) takes digits only/);
    await page.keyboard.press('ArrowUp');
    assert.equal(await start.inputValue(), 'ABCDEF');
    assert.equal(await notice.textContent(), 'Serialization starting number ABCDEF back.');
    await closeWizard(page);
  });

  test('Send by E-mail saves, then opens a mail to the order address with the desktop\'s text', async () => {
    const order = kOrders[0];
    const page = await openWizard({ stamp: order.stamp, settings: '{"orderAddress": "orders@kelmark.example"}' });
    await typeOrder(page, order);
    assert.equal(await page.locator('#LabelOrderAddress').textContent(), 'Orders go to orders@kelmark.example');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Send by E-mail…' }).last().click(),
    ]);
    assert.equal(download.suggestedFilename(), 'IDNR.0');
    assert.match(await takeMessage(page), /saved as IDNR\.0.*attach IDNR\.0/s);
    const href = await page.getByRole('link', { name: "write the order's e-mail with this link" }).getAttribute('href');
    // The browser may report the mail program's request after the message shows.
    for (let waited = 0; page.mailTo.length === 0 && waited < 5000; waited += 50) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.deepEqual(page.mailTo, [href]); // the mail program was asked once, with the same link
    const url = new URL(href);
    assert.equal(url.protocol, 'mailto:');
    assert.equal(url.pathname, 'orders@kelmark.example');
    assert.equal(url.searchParams.get('subject'), 'Kelmark order Acme Devices');
    assert.equal(url.searchParams.get('body'), 'Please find the attached Kelmark project file.\n\n'
      + 'Company: Acme Devices\nContact: Jo Smith\nDevice: 16K-bits Kelmark (KM-16A/KM-16B)\n'
      + 'Serial field: 3 bytes, Hexadecimal, starting at ABCDEF\nFile: IDNR.0\n');
    await closeWizard(page);
  });
});

describe('files opened through the file picker', () => {
  test('the reference files fill every page as the desktop does', async () => {
    const page = await openWizard();
    await openThroughPicker(page, join(kFixtures, 'directory_16k.0'));
    assert.equal(await field(page, 'Company Name:').inputValue(), 'Acme Devices');
    assert.equal(await field(page, 'Street Address:').inputValue(), '1 Main Street');
    assert.equal(await page.getByRole('group', { name: 'Phone:' }).getByLabel('Number:').inputValue(), '555-0100');
    await tab(page, 'Device (2)').click();
    assert.equal(await field(page, 'Select Kelmark Device:').locator('option:checked').textContent(),
      '16K-bits Kelmark (KM-16A/KM-16B)');
    await tab(page, 'Global Specs (3)').click();
    assert.ok(await page.getByRole('radio', { name: 'Up to 24 bytes' }).isChecked());
    assert.ok(await page.getByRole('radio', { name: 'Default Name of IDNR.0' }).isChecked());
    await tab(page, 'Serialization (4)').click();
    assert.equal(await page.getByRole('spinbutton').inputValue(), '3');
    assert.equal(await field(page, 'Counting Style:').locator('option:checked').textContent(), 'Hexadecimal');
    assert.equal(await field(page, 'Please Input Serialization Starting Number:').inputValue(), 'ABCDEF');

    await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
    await tab(page, 'Address (1)').click();
    assert.equal(await field(page, 'Company Name:').inputValue(), 'Zentrova Test Lab');
    assert.equal(await field(page, '* Mail Stop:').inputValue(), 'MS-12');
    assert.equal(await page.getByRole('group', { name: '* FAX:' }).getByLabel('Number:').inputValue(), '15-2000001');
    await tab(page, 'Global Specs (3)').click();
    assert.ok(await page.getByRole('radio', { name: 'Up to 121 bytes (no file name)' }).isChecked());
    await tab(page, 'Serialization (4)').click();
    assert.equal(await page.getByRole('spinbutton').inputValue(), '6');
    assert.equal(await field(page, 'Please Input Serialization Starting Number:').inputValue(), '1234');
    await tab(page, 'Text (5)').click();
    assert.ok(await page.getByRole('radio', { name: 'Define both text sections.' }).isChecked());
    const characters = page.getByRole('group', { name: 'Enter Text As Characters:' });
    assert.equal(await characters.getByLabel('Text 1').inputValue(), 'Hello');
    assert.equal(await characters.getByLabel('Text 2').inputValue(), 'World!');
    await closeWizard(page);
  });

  test('a changed order is set aside only as the person says', async () => {
    const page = await openWizard();
    await field(page, 'Company Name:').pressSequentially('Unsaved Ltd');
    let chooserShown = false;
    page.on('filechooser', () => { chooserShown = true; });
    await page.getByRole('button', { name: 'Open Project…' }).click();
    const question = messageBox(page);
    assert.equal(await question.locator('p').textContent(),
      'The order has changes that have not been saved.  Save them first?');
    await question.getByRole('button', { name: 'Cancel' }).click();
    await question.waitFor({ state: 'hidden' });
    assert.equal(chooserShown, false);
    assert.equal(await field(page, 'Company Name:').inputValue(), 'Unsaved Ltd');
    // "No" drops it and opens the file.
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Open Project…' }).click().then(() => question.getByRole('button', { name: 'No' }).click()),
    ]);
    await chooser.setFiles(join(kFixtures, 'directory_16k.0'));
    await page.waitForFunction(() => document.getElementById('WizardWindow').getAttribute('aria-busy') === 'false');
    assert.equal(await field(page, 'Company Name:').inputValue(), 'Acme Devices');
    await closeWizard(page);
  });

  test('damaged and foreign files get the desktop\'s messages', async () => {
    const page = await openWizard();
    const reference = readFileSync(join(kFixtures, 'directory_16k.0'));
    const noMarker = Buffer.from(reference);
    noMarker.write('XX', 129, 'latin1');
    for (const [name, buffer] of [['empty.0', Buffer.alloc(0)], ['notes.txt', Buffer.from('Dear Sir,\n')],
      ['IDNR.0', noMarker]]) {
      await openThroughPicker(page, { name, mimeType: 'application/octet-stream', buffer });
      assert.equal(await takeMessage(page), kNotValid, name);
    }
    // An error ends the reading; what was read before it stays.
    await openThroughPicker(page, {
      name: 'KEPT.0', mimeType: 'application/octet-stream', buffer: rawFile('DV:6D\rCN:Kept\rLEN:\x02\rLEN:\x02\rLEN:\x02\r'),
    });
    assert.equal(await takeMessage(page), kRange);
    assert.equal(await field(page, 'Company Name:').inputValue(), 'Kept');
    // More than 64 KiB is refused before it is read.
    await openThroughPicker(page, {
      name: 'huge.0', mimeType: 'application/octet-stream', buffer: Buffer.concat([reference, Buffer.alloc(65536)]),
    });
    assert.match(await takeMessage(page), /^huge\.0 is larger than 64 KiB/);
    assert.equal(await field(page, 'Company Name:').inputValue(), 'Kept');
    await closeWizard(page);
  });
});

describe('everyone', () => {
  test('an order made with the keyboard alone', async () => {
    const order = kOrders[0];
    const page = await openWizard({ stamp: order.stamp });
    const press = async (key, times = 1) => {
      for (let i = 0; i < times; i += 1) await page.keyboard.press(key);
    };
    const focused = () => page.evaluate(() => document.activeElement.id);
    // Tab onwards to Next and press it: each page opens at its first input.
    const pressNext = async () => {
      for (let i = 0; i < 12 && await focused() !== 'SpeedButtonNext'; i += 1) await press('Tab');
      await press('Enter');
    };
    assert.equal(await focused(), 'EditCompanyName');
    for (const value of ['Acme Devices', 'Jo Smith', '1 Main Street', '', 'Springfield', 'IL', '62701', 'USA', '(217)', '555-0100']) {
      await page.keyboard.type(value);
      await press('Tab');
    }
    await pressNext();
    assert.equal(await focused(), 'ComboBoxDeviceSelect');
    await press('ArrowDown', 2); // the second row: 16K-bits
    await pressNext();
    assert.equal(await focused(), 'FileSize1024RadioGroup-0');
    await press('Space'); // "Up to 24 bytes"
    await press('Tab');
    assert.equal(await focused(), 'RadioButtonIDNR');
    await press('Space');
    await pressNext();
    assert.equal(await focused(), 'ComboBoxCountStyle'); // the count is stepped, not typed
    await press('ArrowDown'); // Hexadecimal
    await press('Shift+Tab');
    assert.equal(await focused(), 'EditNum');
    await press('ArrowDown'); // 3 bytes
    await press('Tab', 2);
    assert.equal(await focused(), 'EditSerialStartNum');
    await page.keyboard.type('ABCDEF');
    await pressNext();
    assert.equal(await focused(), 'RadioGroupTxtChoices-0');
    await press('Space'); // "Omit additional text."
    await press('Tab');
    await press('ArrowDown'); // Characters
    await pressNext();
    assert.equal(await page.getByRole('tab', { selected: true }).textContent(), 'Save (6)');
    assert.equal(await focused(), 'ButtonSave');
    const [download] = await Promise.all([page.waitForEvent('download'), press('Enter')]);
    assert.deepEqual(readFileSync(await download.path()), readFileSync(join(kFixtures, 'directory_16k.0')));
    await closeWizard(page);
  });

  test('axe-core finds no violation on any page or in the password dialog', async () => {
    const page = await openWizard();
    await page.evaluate(kAxe);
    const check = async (where) => {
      const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
      const found = result.violations.map((v) => `${where}: ${v.id} (${v.nodes.map((n) => n.target).join(' ')})`);
      assert.deepEqual(found, []);
    };
    for (const name of ['Address (1)', 'Device (2)', 'Global Specs (3)', 'Serialization (4)', 'Text (5)', 'Save (6)']) {
      if (name !== 'Address (1)') await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      await tab(page, name).click();
      await check(name);
    }
    await page.emulateMedia({ colorScheme: 'dark' });
    for (const name of ['Text (5)', 'Save (6)']) {
      await tab(page, name).click();
      await check(`${name}, dark`);
    }
    await page.getByRole('button', { name: 'Settings…' }).click();
    await check('password dialog');
    await closeWizard(page);
  });

  test('the access code is never echoed, and a good one switches the device list', async () => {
    const page = await openWizard();
    await page.getByRole('button', { name: 'Settings…' }).click();
    const password = page.getByLabel('Enter password:');
    assert.equal(await password.getAttribute('type'), 'password');
    await password.pressSequentially('mirzol');
    await password.press('Enter');
    assert.equal(await takeMessage(page), 'Password has been verified and changes have taken affect.');
    await tab(page, 'Address (1)').waitFor();
    const rows = await page.locator('#ComboBoxDeviceSelect option:not(.nothing-chosen)').allTextContents();
    assert.deepEqual(rows, ['1024-bits Kelmark (KM-1A/KM-1B)', '16K-bits Kelmark (KM-16A/KM-16B)',
      '64K-bits Kelmark (KM-64A/KM-64B)', '1024-bits Kelmark (KM-S1)']);
    await closeWizard(page);

    // A settings file that is damaged accepts no code at all.
    const damaged = await openWizard({ settings: '{"accessCodes": {"A": "mirzol"}}' });
    await damaged.getByRole('button', { name: 'Settings…' }).click();
    await damaged.getByLabel('Enter password:').pressSequentially('tavern');
    await damaged.getByRole('button', { name: 'OK' }).click();
    assert.match(await takeMessage(damaged), /cannot be read/);
    await closeWizard(damaged);
  });

  test('a phone\'s screen and 200 % zoom: no page scrolls sideways', async () => {
    // 200 % zoom of a 1280 x 800 window lays the page out in 640 x 400.
    for (const viewport of [{ width: 360, height: 640 }, { width: 640, height: 400 }]) {
      const page = await openWizard({ viewport });
      await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
      for (const name of ['Address (1)', 'Device (2)', 'Global Specs (3)', 'Serialization (4)', 'Text (5)', 'Save (6)']) {
        await chooseTab(page, name);
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= viewport.width, `${name}: ${width} pixels wide in ${viewport.width}`);
      }
      await closeWizard(page);
    }
  });
});
