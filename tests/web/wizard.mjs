// What the browser tests share: the page served and opened in Chromium,
// orders and how a person types them, the bytes the desktop's core builds
// for the same entries, and the small steps of a person's use (a message
// taken, a file opened, a download saved).
import { after, before } from 'node:test';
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

export const kFixtures = join(kRepository, 'tests/data');
export const kExpectedBytes = process.env.KELMARK_EXPECTED_BYTES ?? join(kRepository, 'build/tests/web_expected_bytes');
export const kInspect = process.env.KELMARK_INSPECT ?? join(kRepository, 'build/src/inspect/kelmark-inspect');
export const kAxe = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export const kNotValid = 'This is not a valid Kelmark file.';
export const kRange = 'Range check error';
export const kRequired = 'You have not filled out all required fields for this page.';

export const kAddressLabels = {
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

export const kOrders = [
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

export function entriesOf(order) {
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
export function desktopBytes(order) {
  return execFileSync(kExpectedBytes, { input: JSON.stringify(entriesOf(order)) });
}

export function stampDate(stamp) {
  const [year, month, day, hour, minute, second] = stamp;
  return new Date(Date.UTC(year, month - 1, day, hour, minute, second));
}

// ---- A page of the wizard ----

let server;
let browser;

// One server and one browser for a test file's pages: call at the top of
// the file. options: the browser's (launch's), such as its time zone.
export function useWizard(options = {}) {
  before(async () => {
    server = await serve();
    browser = await launch(options);
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });
}

// The server's address and the browser, for a test that opens the page in
// a way of its own.
export const wizardOrigin = () => server.origin;
export const wizardContext = () => browser.context;

// A fresh page, from the project's server or from origin (a server of the
// test's own); requests to anything but that server fail the test, as do
// script errors, CSP reports and failed loads, but for the page's question
// whether an order desk serves it, which a plain server answers with 404.
export async function openWizard({ stamp, settings, viewport, origin = server.origin } = {}) {
  const page = await browser.context.newPage();
  const problems = [];
  const mailTo = [];
  page.on('request', (request) => {
    if (request.url().startsWith('mailto:')) {
      mailTo.push(request.url()); // the mail program's, not a request on the network
    } else if (!request.url().startsWith(`${origin}/`) && !request.url().startsWith('blob:')) {
      problems.push(`request to ${request.url()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
  page.on('console', (message) => {
    const noDesk = message.location().url === `${origin}/api/desk` && /status of 404\b/.test(message.text());
    if (message.type() === 'error' && !noDesk) {
      problems.push(`console: ${message.text()}`);
    }
  });
  if (viewport) await page.setViewportSize(viewport);
  if (stamp) await page.clock.setFixedTime(stampDate(stamp));
  if (settings !== undefined) {
    await page.route('**/settings.json', (route) => route.fulfill(
      { status: 200, contentType: 'application/json', body: settings }));
  }
  await page.goto(`${origin}/`);
  // Started (a narrow screen folds the tab list away): the first page is
  // shown from the HTML at once, and takes input once the form is there and
  // "Loading…" is gone.
  await page.getByRole('button', { name: 'Next' }).waitFor();
  await page.locator('#Loading').waitFor({ state: 'hidden' });
  page.problems = problems;
  page.mailTo = mailTo;
  return page;
}

export async function closeWizard(page) {
  assert.deepEqual(page.problems, []);
  await page.close();
}

export const tab = (page, name) => page.getByRole('tab', { name });
export const field = (page, label) => page.getByLabel(label, { exact: true });

// The page's message box: a modal dialog named by its title.
export const messageBox = (page) => page.locator('#MessageBox');

// The message box's text; closes it with OK.
export async function takeMessage(page) {
  const box = messageBox(page);
  await box.waitFor();
  const text = await box.locator('p').textContent();
  await box.getByRole('button', { name: 'OK' }).click();
  await box.waitFor({ state: 'hidden' });
  return text;
}

// Types an access code into the Settings dialog and confirms it; what the
// page says of it: a message, or the problem said in the dialog (where the
// code is left to be typed over).
export async function tryAccessCode(page, code) {
  await page.getByRole('button', { name: 'Settings…' }).click();
  const password = page.getByLabel('Enter password:');
  await password.pressSequentially(code);
  await password.press('Enter');
  await page.waitForFunction(() => document.getElementById('MessageBox').open
    || document.getElementById('PasswordProblem').textContent !== '');
  if (await messageBox(page).isVisible()) return takeMessage(page);
  return (await page.locator('#PasswordProblem').textContent()).trim();
}

export async function next(page) {
  await page.getByRole('button', { name: 'Next' }).click();
}

export async function typeOrder(page, order) {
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
export async function saveDownload(page, button = page.getByRole('button', { name: 'Save', exact: true }).last()) {
  const [download] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

// A command of the header, from its menu on a narrow screen.
export async function command(page, name) {
  const menu = page.getByRole('button', { name: 'Menu' });
  if (await menu.isVisible() && await menu.getAttribute('aria-expanded') !== 'true') await menu.click();
  await page.getByRole('navigation', { name: 'Project' }).getByRole('button', { name, exact: true }).click();
}

// A page's tab, from the folded list of steps on a narrow screen.
export async function chooseTab(page, name) {
  const steps = page.locator('#StepsButton');
  if (await steps.isVisible() && await steps.getAttribute('aria-expanded') !== 'true') await steps.click();
  await tab(page, name).click();
}

export async function openThroughPicker(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), command(page, 'Open Project…')]);
  await chooser.setFiles(file);
  // Read and shown, or stopped by a message.
  await page.waitForFunction(() => document.getElementById('MessageBox').open
    || document.getElementById('WizardWindow').getAttribute('aria-busy') === 'false');
}

// A file of the raw layout whose info packet holds info (CRC-16 as the
// files have it: reflected 0xA001, seeded with the page, inverted).
export function rawFile(info) {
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
