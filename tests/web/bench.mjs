// The page's figures, side by side with a plain HTML page of the same
// fields, in one run in headless Chromium; reports, asserts nothing.
//   node bench.mjs [RUNS]          (scripts/web-bench builds the page first)
// 1. First load: the bytes of every file the page loads, as sent and as
//    gzip -9 would send them.
// 2. Time from navigation to the first field taking input (median, cache
//    off), against the plain page.
// 3. Script time per typed key (Chromium's ScriptDuration), against a plain
//    <input>.
import { readFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve, kSite } from './harness.mjs';

const runs = Number(process.argv[2] ?? 15);
const kKeysTyped = 200;
const kText = 'Kelmark Devices and Sons Trading Ltd 01'; // 39 characters, under the 40 of the field

// The plain page: the address page's fields, no script.
const kPlainPage = `<!doctype html><html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>Plain</title>
<link rel="stylesheet" href="page.css"></head><body><main id="WizardWindow"><section class="page address">
${['Company Name:', 'Contact:', 'Street Address:', '* Mail Stop:', 'City:', '* State:', 'ZIP:', 'Country:']
    .map((label, i) => `<div class="field"><label for="f${i}">${label}</label><input id="${i === 0 ? 'EditCompanyName' : `f${i}`}" size="40" maxlength="40"></div>`).join('\n')}
</section></main></body></html>`;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function firstInputTime(context, url, ready) {
  const times = [];
  for (let i = 0; i < runs; i += 1) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.goto(url, { waitUntil: 'commit' });
    // The field takes input once it is shown and enabled; measured in the
    // page, from its navigation start, checked on every frame.
    await page.waitForFunction(ready, null, { polling: 'raf' });
    times.push(await page.evaluate(() => performance.now()));
    await page.close();
  }
  return median(times);
}

async function scriptTimePerKey(context, url, prepare) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(url);
  await prepare(page);
  const field = page.locator('#EditCompanyName');
  await field.focus();
  const scriptDuration = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'ScriptDuration').value;
  const before = await scriptDuration();
  let typed = 0;
  while (typed < kKeysTyped) {
    for (const key of kText) {
      await page.keyboard.press(key === ' ' ? 'Space' : key);
      typed += 1;
    }
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    typed += 2;
  }
  const seconds = (await scriptDuration()) - before;
  await page.close();
  return (seconds * 1000) / typed;
}

const kFirstLoad = ['index.html', 'page.css', 'main.js', 'settings.js', 'messages.js', 'memory-map.js',
  'kelmark-core.js', 'kelmark-core.wasm', 'kelmark-setup.svg'];

async function main() {
  let raw = 0;
  let gzip = 0;
  const rows = [];
  for (const name of kFirstLoad) {
    const bytes = readFileSync(join(kSite, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    rows.push(`  ${name.padEnd(20)} ${String(bytes.length).padStart(8)} ${String(packed).padStart(8)}`);
  }

  const plainFolder = await mkdtemp(join(tmpdir(), 'kelmark-plain-'));
  await writeFile(join(plainFolder, 'index.html'), kPlainPage);
  await copyFile(join(kSite, 'page.css'), join(plainFolder, 'page.css'));
  const site = await serve();
  const plain = await serve(plainFolder);
  const browser = await launch();
  try {
    // What the browser itself fetched for the page, to check the list.
    const fetched = new Set();
    const page = await browser.context.newPage();
    page.on('requestfinished', (request) => fetched.add(basename(new URL(request.url()).pathname) || 'index.html'));
    await page.goto(`${site.origin}/`, { waitUntil: 'networkidle' });
    await page.close();
    const missing = [...fetched].filter((name) => !kFirstLoad.includes(name) && name !== 'settings.json');

    const pageReady = () => {
      const field = document.getElementById('EditCompanyName');
      return field && !document.getElementById('TabBook').hidden && !field.disabled;
    };
    const plainReady = () => Boolean(document.getElementById('EditCompanyName'));
    const pageTime = await firstInputTime(browser.context, `${site.origin}/`, pageReady);
    const plainTime = await firstInputTime(browser.context, `${plain.origin}/`, plainReady);
    const waitForPage = (p) => p.waitForFunction(pageReady);
    const pageKey = await scriptTimePerKey(browser.context, `${site.origin}/`, waitForPage);
    const plainKey = await scriptTimePerKey(browser.context, `${plain.origin}/`, async () => {});

    console.log('First load (bytes as sent, gzip -9):');
    console.log(rows.join('\n'));
    console.log(`  ${'total'.padEnd(20)} ${String(raw).padStart(8)} ${String(gzip).padStart(8)}`);
    if (missing.length) console.log(`  also fetched: ${missing.join(', ')}`);
    console.log(`Navigation to first field taking input (median of ${runs}, cache off):`);
    console.log(`  page ${pageTime.toFixed(1)} ms, plain page ${plainTime.toFixed(1)} ms, ratio ${(pageTime / plainTime).toFixed(2)}`);
    console.log(`Script time per typed key (${kKeysTyped}+ keys):`);
    console.log(`  page ${pageKey.toFixed(3)} ms, plain <input> ${plainKey.toFixed(3)} ms`);
  } finally {
    await browser.close();
    site.stop();
    plain.stop();
    await rm(plainFolder, { recursive: true, force: true });
  }
}

await main();
