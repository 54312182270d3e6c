// Pictures of the maker's pages of a running desk: the sign-in page (also
// refused once), the queue and an order (with a production run's serials),
// at a desktop's 1280 x 800 and a phone's 360 x 640, light and dark, in
// OUT_DIR as desk-PAGE-SIZE-SCHEME.png; axe-core checks each page as it is
// taken, and the script fails when it finds a violation. The maker's name
// and password come from the environment; nothing is built in.
//   DESK_URL=http://127.0.0.1:8080 DESK_NAME=ana DESK_PASSWORD=… \
//     node tests/desk/screenshots.mjs OUT_DIR [ORDER]
// playwright-core is the browser tests' (tests/web, npm ci).
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../web/package.json'));
const { chromium } = require('playwright-core');
const kAxe = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const violations = [];

const base = process.env.DESK_URL ?? 'http://127.0.0.1:8080';
const name = process.env.DESK_NAME;
const password = process.env.DESK_PASSWORD;
const [out, order = '1'] = process.argv.slice(2);
if (!out || !name || !password) {
  console.error('usage: DESK_URL=… DESK_NAME=… DESK_PASSWORD=… node screenshots.mjs OUT_DIR [ORDER]');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const browser = await chromium.launch({
  executablePath: process.env.KELMARK_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
  for (const [size, viewport] of [['desktop', { width: 1280, height: 800 }], ['phone', { width: 360, height: 640 }]]) {
    for (const scheme of ['light', 'dark']) {
      const context = await browser.newContext({ viewport, colorScheme: scheme, locale: 'en-US', timezoneId: 'UTC' });
      const page = await context.newPage();
      const shot = async (what) => {
        await page.screenshot({ path: join(out, `desk-${what}-${size}-${scheme}.png`), fullPage: true });
        await page.evaluate(kAxe);
        const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        for (const v of result.violations) {
          violations.push(`${what} ${size} ${scheme}: ${v.id} (${v.nodes.map((n) => n.target).join(' ')})`);
        }
      };
      await page.goto(`${base}/desk/sign-in`);
      await shot('sign-in');
      await page.getByLabel('Name').fill(name);
      await page.getByLabel('Password').fill(`${password}?`);
      await page.getByRole('button', { name: 'Sign in' }).click();
      await page.getByRole('alert').waitFor();
      await shot('sign-in-refused');
      await page.getByLabel('Name').fill(name);
      await page.getByLabel('Password').fill(password);
      await page.getByRole('button', { name: 'Sign in' }).click();
      await page.getByRole('heading', { name: 'Orders' }).waitFor();
      await shot('queue');
      await page.goto(`${base}/desk/orders/${order}?count=100&format=ihex#run`);
      await shot('order');
      await page.getByLabel('Units').focus(); // the focus ring
      await page.screenshot({ path: join(out, `desk-order-focus-${size}-${scheme}.png`) });
      await context.close();
    }
  }
} finally {
  await browser.close();
}
if (violations.length > 0) {
  console.error(violations.join('\n'));
  process.exit(1);
}
