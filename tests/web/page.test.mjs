// The browser page in Debian's Chromium, found by role and label as a
// person's assistive technology finds it: orders typed through the page
// download the bytes the desktop's core builds for the same entries; the
// test files open with every page read back; damaged files get their
// messages; an order made with the keyboard alone; axe-core finds nothing on
// any page; a phone's screen needs no sideways scrolling; the page asks for
// nothing but its own files.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { kRepository, kSite, launch, serve } from './harness.mjs';

// Without the built page there is nothing to test: skipped with the reason
// (exit 77, which CTest reports as skipped), not failed.
if (!existsSync(join(kSite, 'index.html'))) {
  console.log(`skipped: the page is not built (${kSite}); scripts/build-web builds it`);
  process.exit(77);
}

const kFixtures = join(kRepository, 'tests/data');
const kExpectedBytes = process.env.KELMARK_EXPECTED_BYTES ?? join(kRepository, 'build/tests/web_expected_bytes');
const kInspect = process.env.KELMARK_INSPECT ?? join(kRepository, 'build/src/inspect/kelmark-inspect');
const kAxe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const kNotValid = 'This is not a valid Kelmark file.';
const kRange = 'Range check error';
const kRequired = 'You have not filled out all required fields for this page.';

const kAddressLabels = {
  companyName: 'Company Name:', contact: 'Contact:', streetAddress: 'Street Address:',
  mailStop: '* Mail Stop:', city: 'City:', state: '* State:', zip: 'ZIP:', country: 'Country:',
};

// ---- Orders: how each is typed, and the entries the desktop builds from ----

const kAcme = {
  address: {
    companyName: 'Acme Devices', contact: 'Jo Smith', streetAddress: '1 Main Street', mailStop: '',
    city: 'Springfield', state: 'IL', zip: '62701', country: 'USA',
  },
  phone: ['(217)', '555-0100'],
  fax: ['', ''],
};

const kOrders = [
  {
    title: 'the directory layout of the reference file',
    ...kAcme,
    device: '16K-bits Kelmark (KM-16A/KM-16B)',
    fileSize: [1024, 0, 'Up to 24 bytes'],
    fileName: 'default',
    countSteps: -1,
    countStyle: 'Hexadecimal',
    start: 'ABCDEF',
    textChoice: [0, 'Omit additional text.'],
    textType: 'Characters',
    stamp: [2003, 6, 15, 14, 5, 9],
    name: 'IDNR.0',
    reference: 'directory_16k.0', // hand-checked: these bytes exactly
  },
  {
    title: 'the raw layout with both texts',
    address: {
      companyName: 'Zentrova Test Lab', contact: 'Ana', streetAddress: 'Kade 5', mailStop: 'MS-12',
      city: 'Delft', state: '', zip: '2611', country: 'Netherlands',
    },
    phone: ['+31', '15-2000000'],
    fax: ['+31', '15-2000001'],
    device: '64K-bits Kelmark (KM-64A/KM-64B)',
    fileSize: [1024, 3, 'Up to 121 bytes (no file name)'],
    countSteps: 2,
    countStyle: 'Decimal (ASCII)',
    start: '1234',
    textChoice: [3, 'Define both text sections.'],
    textType: 'Characters',
    text1: 'Hello',
    text2: 'World!',
    stamp: [2026, 12, 31, 23, 59, 58],
    name: 'IDNR.0',
  },
  {
    title: 'a name of its own, write protection, a hex text and accented letters',
    address: {
      companyName: 'Société Générale', contact: 'Zoë Åberg', streetAddress: 'Straße 7', mailStop: '',
      city: 'Genève', state: 'GE', zip: '1204', country: 'Suisse',
    },
    phone: ['022', '555-12-34'],
    fax: ['', ''],
    device: '64K-bits Kelmark (KM-64A/KM-64B)',
    fileSize: [1024, 1, '25 to 52 bytes'],
    fileName: { name: 'ORDR', extension: '7' },
    writeProtect: true,
    countSteps: 4,
    countStyle: 'Decimal (BCD)',
    start: '99999999',
    textChoice: [2, 'Define a text section following the serialization field (Text 2).'],
    textType: 'Hexadecimal',
    text2: '0102ABCD',
    stamp: [2024, 2, 29, 0, 0, 1],
    name: 'ORDR.7',
  },
];

function entriesOf(order) {
  const hex = order.textType === 'Hexadecimal';
  return {
    ...order.address,
    phoneAreaCode: order.phone[0], phoneNumber: order.phone[1],
    faxAreaCode: order.fax[0], faxNumber: order.fax[1],
    deviceText: order.device,
    fileSize1024Index: order.fileSize[0] === 1024 ? order.fileSize[1] : -1,
    fileSize512Index: order.fileSize[0] === 512 ? order.fileSize[1] : -1,
    defaultNameChecked: order.fileName === 'default',
    specifiedNameChecked: typeof order.fileName === 'object',
    fileName: order.fileName?.name ?? '',
    fileExtension: order.fileName?.extension ?? '',
    writeProtect: Boolean(order.writeProtect),
    serialByteCount: String(4 + order.countSteps),
    countStyle: order.countStyle,
    serialStartNumber: order.start,
    textType: order.textType,
    charText1: hex ? '' : order.text1 ?? '', charText2: hex ? '' : order.text2 ?? '',
    hexText1: hex ? order.text1 ?? '' : '', hexText2: hex ? order.text2 ?? '' : '',
    stamp: order.stamp,
  };
}

// The bytes the desktop's core builds for the entries.
function desktopBytes(order) {
  return execFileSync(kExpectedBytes, { input: JSON.stringify(entriesOf(order)) });
}

function stampDate(stamp) {
  const [year, month, day, hour, minute, second] = stamp;
  return new Date(Date.UTC(year, month - 1, day, hour, minute, second));
}

// ---- A page of the wizard ----

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// A fresh page; requests to anything but the page's own server fail the
// test, as do script errors and CSP reports.
async function openWizard({ stamp, settings, viewport } = {}) {
  const page = await browser.context.newPage();
  const problems = [];
  const mailTo = [];
  page.on('request', (request) => {
    if (request.url().startsWith('mailto:')) {
      mailTo.push(request.url()); // the mail program's, not a request on the network
    } else if (!request.url().startsWith(`${server.origin}/`) && !request.url().startsWith('blob:')) {
      problems.push(`request to ${request.url()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && !/settings\.json.*404|404.*Not Found/.test(message.text())) {
      problems.push(`console: ${message.text()}`);
    }
  });
  if (viewport) await page.setViewportSize(viewport);
  if (stamp) await page.clock.setFixedTime(stampDate(stamp));
  if (settings !== undefined) {
    await page.route('**/settings.json', (route) => route.fulfill(
      { status: 200, contentType: 'application/json', body: settings }));
  }
  await page.goto(`${server.origin}/`);
  await page.getByRole('tablist').waitFor();
  page.problems = problems;
  page.mailTo = mailTo;
  return page;
}

async function closeWizard(page) {
  assert.deepEqual(page.problems, []);
  await page.close();
}

const tab = (page, name) => page.getByRole('tab', { name });
const field = (page, label) => page.getByLabel(label, { exact: true });

// The message box's text; closes it with OK.
async function takeMessage(page) {
  const box = page.getByRole('alertdialog');
  await box.waitFor();
  const text = await box.locator('p').textContent();
  await box.getByRole('button', { name: 'OK' }).click();
  await box.waitFor({ state: 'hidden' });
  return text;
}

async function next(page) {
  await page.getByRole('button', { name: 'Next' }).click();
}

async function typeOrder(page, order) {
  for (const [key, label] of Object.entries(kAddressLabels)) {
    if (order.address[key]) await field(page, label).pressSequentially(order.address[key]);
  }
  const phone = page.getByRole('group', { name: 'Phone:' });
  const fax = page.getByRole('group', { name: '* FAX:' });
  for (const [group, [area, number]] of [[phone, order.phone], [fax, order.fax]]) {
    if (area) await group.getByLabel('Area Code:').pressSequentially(area);
    if (number) await group.getByLabel('Number:').pressSequentially(number);
  }
  await next(page);
  await field(page, 'Select Kelmark Device:').selectOption({ label: order.device });
  await next(page);
  const [group, , sizeLabel] = order.fileSize;
  await page.getByRole('radiogroup', { name: group === 1024 ? '1024-bit And Above Devices' : '512-bit Device' })
    .getByRole('radio', { name: sizeLabel }).check();
  if (order.fileName === 'default') {
    await page.getByRole('radio', { name: 'Default Name of IDNR.0' }).check();
  } else if (order.fileName) {
    await page.getByRole('radio', { name: 'Specify desired name' }).check();
    await field(page, 'Enter File Name (up to 4 characters):').pressSequentially(order.fileName.name);
    await field(page, 'Enter File Extension (0-99):').pressSequentially(order.fileName.extension);
  }
  if (order.writeProtect) await page.getByRole('checkbox', { name: 'Write Protect Directory' }).check();
  await next(page);
  const step = order.countSteps > 0 ? 'More bytes for serialization' : 'Fewer bytes for serialization';
  for (let i = 0; i < Math.abs(order.countSteps); i += 1) await page.getByRole('button', { name: step }).click();
  await field(page, 'Counting Style:').selectOption({ label: order.countStyle });
  await field(page, 'Please Input Serialization Starting Number:').pressSequentially(order.start);
  await next(page);
  await page.getByRole('radio', { name: order.textChoice[1] }).check();
  await field(page, 'Please select text type:').selectOption({ label: order.textType });
  const kind = order.textType === 'Hexadecimal' ? 'Enter Text As Hexadecimal Characters, 2 digits per byte:' : 'Enter Text As Characters:';
  const texts = page.getByRole('group', { name: kind });
  if (order.text1) await texts.getByLabel('Text 1').pressSequentially(order.text1);
  if (order.text2) await texts.getByLabel('Text 2').pressSequentially(order.text2);
  await next(page);
}

// Saves with the Save page's button; the download's name and bytes.
async function saveDownload(page, button = page.getByRole('button', { name: 'Save', exact: true }).last()) {
  const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

async function openThroughPicker(page, file) {
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Open Project…' }).click(),
  ]);
  await chooser.setFiles(file);
  // Read and shown, or stopped by a message.
  await page.waitForFunction(() => document.getElementById('MessageBox').open
    || document.getElementById('WizardWindow').getAttribute('aria-busy') === 'false');
}

// A file of the raw layout whose info packet holds info (CRC-16 as the
// files have it: reflected 0xA001, seeded with the page, inverted).
function rawFile(info) {
  const packet = (data, seed) => {
    const head = Buffer.from([data.length]);
    let crc = seed;
    for (let byte of Buffer.concat([head, data])) {
      for (let bit = 0; bit < 8; bit += 1) {
        const low = (byte ^ crc) & 1;
        crc >>= 1;
        byte >>= 1;
        if (low) crc ^= 0xA001;
      }
    }
    crc = ~crc & 0xFFFF;
    return Buffer.concat([head, data, Buffer.from([crc & 0xFF, crc >> 8])]);
  };
  const image = Buffer.alloc(128, 0xFF);
  packet(Buffer.alloc(6), 0).copy(image);
  return Buffer.concat([image, packet(Buffer.from(info, 'latin1'), 4)]);
}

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

  test('a page with a required entry missing is not left; the focus goes to it', async () => {
    const page = await openWizard();
    await field(page, 'Company Name:').pressSequentially('Acme');
    await next(page);
    assert.equal(await takeMessage(page), kRequired);
    assert.equal(await page.getByRole('tab', { selected: true }).textContent(), 'Address (1)');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'EditContact');
    // The message stays tied to that field until it changes.
    const contact = field(page, 'Contact:');
    assert.equal(await contact.getAttribute('aria-invalid'), 'true');
    assert.equal(await page.locator(`#${await contact.getAttribute('aria-describedby')}`).textContent(), kRequired);
    await contact.pressSequentially('J');
    assert.equal(await contact.getAttribute('aria-invalid'), null);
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
    const question = page.getByRole('alertdialog');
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
    const rows = await page.locator('#ComboBoxDeviceSelect option').allTextContents();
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
        await tab(page, name).click();
        const width = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(width <= viewport.width, `${name}: ${width} pixels wide in ${viewport.width}`);
      }
      await closeWizard(page);
    }
  });
});
