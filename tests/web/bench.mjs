// The page's figures, side by side with a plain HTML page of the same
// fields, in one run in headless Chromium; reports, asserts nothing.
//   node bench.mjs [RUNS]          (scripts/web-bench builds the page first)
// 1. First load: the bytes of every file the page loads, as sent and as
//    gzip -9 would send them.
// 2. Time from navigation to the first field taking input (median, cache
//    off), against the plain page.
// 3. Script time per typed key (Chromium's ScriptDuration), against a plain
//    <input>.
// 4. Lighthouse (Debian's Chromium headless, through CHROME_PATH), mobile
//    and desktop as it simulates them: the accessibility, best practices,
//    SEO and performance scores and the largest contentful paint, of the
//    page and of the plain page.
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { mkdtemp, rm, writeFile, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { launch, serve, kChromium, kSite } from './harness.mjs';

const runs = Number(process.argv[2] ?? 15);
const kKeysTyped = 200;
const kText = 'Kelmark Devices and Sons Trading Ltd 01'; // 39 characters, under the 40 of the field

// The plain page: the address page's fields, no script.
const kPlainPage = `<!doctype html><html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>Plain</title>
<link rel="stylesheet" href="page.css"></head><body><main id="WizardWindow"><section class="page address">
${['Company Name:', 'Contact:', 'Street Address:', '* Mail Stop:', 'City:', '* State:', 'ZIP:', 'Country:']
    .map((label, i) => [label, i === 0 ? 'EditCompanyName' : `f${i}`])
    .map(([label, id]) => `<div class="field"><label for="${id}">${label}</label><input id="${id}" size="40" maxlength="40"></div>`).join('\n')}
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

const kFirstLoad = ['index.html', 'page.css', 'boot.js', 'main.js', 'settings.js', 'messages.js', 'memory-map.js',
  'form-contract.js', 'kelmark-core.js', 'kelmark-core.wasm', 'kelmark-setup.svg', 'settings.json'];

// ---- Lighthouse ----

const kCategories = ['accessibility', 'best-practices', 'seo', 'performance'];
const kLighthouse = fileURLToPath(new URL('node_modules/.bin/lighthouse', import.meta.url));

// One Lighthouse run: the categories' scores and the LCP in milliseconds.
// A run whose browser went away (it happens on a busy machine) is tried
// once more.
async function lighthouse(url, formFactor, tries = 2) {
  const args = [url, '--output=json', '--output-path=stdout', '--quiet',
    `--only-categories=${kCategories.join(',')}`,
    '--chrome-flags=--headless=new --no-sandbox --disable-gpu --no-first-run --disable-background-networking'];
  if (formFactor === 'desktop') args.push('--preset=desktop');
  let stdout;
  try {
    ({ stdout } = await promisify(execFile)(kLighthouse, args, {
      env: { ...process.env, CHROME_PATH: kChromium }, maxBuffer: 64 * 1024 * 1024,
    }));
  } catch (error) {
    if (tries <= 1) throw error;
    return lighthouse(url, formFactor, tries - 1);
  }
  const report = JSON.parse(stdout);
  const scores = Object.fromEntries(kCategories.map((name) => [name, report.categories[name].score]));
  const failed = Object.values(report.audits)
    .filter((audit) => audit.scoreDisplayMode === 'binary' && audit.score === 0)
    .map((audit) => audit.id);
  return {
    scores, failed,
    lcp: report.audits['largest-contentful-paint'].numericValue,
    tbt: report.audits['total-blocking-time'].numericValue,
  };
}

async function main() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  const rows = [];
  for (const name of kFirstLoad) {
    const bytes = readFileSync(join(kSite, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    const packedBr = brotliCompressSync(bytes).length;
    raw += bytes.length;
    gzip += packed;
    brotli += packedBr;
    rows.push(`  ${name.padEnd(20)} ${String(bytes.length).padStart(8)} ${String(packed).padStart(8)} ${String(packedBr).padStart(8)}`);
  }

  const plainFolder = await mkdtemp(join(tmpdir(), 'kelmark-plain-'));
  await writeFile(join(plainFolder, 'index.html'), kPlainPage);
  await copyFile(join(kSite, 'page.css'), join(plainFolder, 'page.css'));
  const site = await serve();
  const plain = await serve(plainFolder);
  const browser = await launch();
  let browserOpen = true;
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
      return field && !document.getElementById('TabBook').inert && !field.disabled;
    };
    const plainReady = () => Boolean(document.getElementById('EditCompanyName'));
    const pageTime = await firstInputTime(browser.context, `${site.origin}/`, pageReady);
    const plainTime = await firstInputTime(browser.context, `${plain.origin}/`, plainReady);
    const waitForPage = (p) => p.waitForFunction(pageReady);
    const pageKey = await scriptTimePerKey(browser.context, `${site.origin}/`, waitForPage);
    const plainKey = await scriptTimePerKey(browser.context, `${plain.origin}/`, async () => {});

    console.log('First load (bytes of the files, gzip -9, brotli):');
    console.log(rows.join('\n'));
    console.log(`  ${'total'.padEnd(20)} ${String(raw).padStart(8)} ${String(gzip).padStart(8)} ${String(brotli).padStart(8)}`);
    if (missing.length) console.log(`  also fetched: ${missing.join(', ')}`);
    console.log(`Navigation to first field taking input (median of ${runs}, cache off):`);
    console.log(`  page ${pageTime.toFixed(1)} ms, plain page ${plainTime.toFixed(1)} ms, ratio ${(pageTime / plainTime).toFixed(2)}`);
    console.log(`Script time per typed key (${kKeysTyped}+ keys):`);
    console.log(`  page ${pageKey.toFixed(3)} ms, plain <input> ${plainKey.toFixed(3)} ms`);

    // One after the other, with the benchmark's own browser closed: each
    // run has the machine to itself.
    await browser.close();
    browserOpen = false;
    console.log('Lighthouse (simulated throttling): accessibility, best practices, SEO, performance; LCP:');
    for (const formFactor of ['mobile', 'desktop']) {
      const ofPage = await lighthouse(`${site.origin}/`, formFactor);
      const ofPlain = await lighthouse(`${plain.origin}/`, formFactor);
      for (const [name, result] of [['page', ofPage], ['plain page', ofPlain]]) {
        const scores = kCategories.map((category) => result.scores[category].toFixed(2)).join(' ');
        const failed = result.failed.length ? `; failed: ${result.failed.join(', ')}` : '';
        console.log(`  ${formFactor.padEnd(7)} ${name.padEnd(10)} ${scores}; LCP ${(result.lcp / 1000).toFixed(2)} s, `
          + `TBT ${result.tbt.toFixed(0)} ms${failed}`);
      }
      console.log(`  ${formFactor.padEnd(7)} LCP ratio ${(ofPage.lcp / ofPlain.lcp).toFixed(2)}`);
    }
  } finally {
    if (browserOpen) await browser.close();
    site.stop();
    plain.stop();
    await rm(plainFolder, { recursive: true, force: true });
  }
}

await main();
