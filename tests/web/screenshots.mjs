// Pictures of the page's six tabs with the raw-layout test order opened, at
// a desktop's 1280 x 800 and a phone's 360 x 640 (the whole page), and the
// password dialog: docs/screenshots/web-N-desktop.png, web-N-phone.png.
// Light and dark: an empty address page refused by Next, with its list of
// what is missing (web-missing-SIZE-SCHEME.png), and the phone's header
// with its menu open (web-menu-phone-SCHEME.png). The Save page with the
// receipt of an order sent to the maker's order desk (the desk's answers
// stood in for here): web-receipt-SIZE-SCHEME.png.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { kRepository, launch, serve } from './harness.mjs';
import { chooseTab, command, kInspect } from './wizard.mjs';

// The desk's answers: it serves the page, and takes the order as number 17.
async function standInDesk(page) {
  await page.route('**/api/desk', (route) => route.fulfill({ json: { orders: '/api/orders' } }));
  await page.route('**/api/orders', (route) => {
    const report = JSON.parse(execFileSync(kInspect, ['-'], { input: route.request().postDataBuffer() }));
    return route.fulfill({ status: 201, json: { order: 17, check_code: report.check_code, received: '2026-12-15T12:00:05Z' } });
  });
}

const kTabs = ['Address (1)', 'Device (2)', 'Global Specs (3)', 'Serialization (4)', 'Text (5)', 'Save (6)'];
const out = join(kRepository, 'docs/screenshots');
const server = await serve();
const browser = await launch();
try {
  for (const [size, viewport] of [['desktop', { width: 1280, height: 800 }], ['phone', { width: 360, height: 640 }]]) {
    const page = await browser.context.newPage();
    await page.setViewportSize(viewport);
    await page.clock.setFixedTime(new Date(Date.UTC(2026, 11, 15, 12, 0, 0)));
    await page.goto(`${server.origin}/`);
    await page.getByRole('button', { name: 'Next' }).waitFor();
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), command(page, 'Open Project…')]);
    await chooser.setFiles(join(kRepository, 'tests/data/raw_64k.0'));
    await page.waitForFunction(() => document.getElementById('WizardWindow').getAttribute('aria-busy') === 'false');
    for (const [index, name] of kTabs.entries()) {
      await chooseTab(page, name);
      await page.mouse.move(0, 0);
      await page.screenshot({ path: join(out, `web-${index + 1}-${size}.png`), fullPage: true });
    }
    await command(page, 'Settings…');
    await page.screenshot({ path: join(out, `web-password-${size}.png`) });
    await page.close();

    for (const scheme of ['light', 'dark']) {
      const empty = await browser.context.newPage();
      await empty.setViewportSize(viewport);
      await empty.emulateMedia({ colorScheme: scheme });
      await empty.goto(`${server.origin}/`);
      await empty.getByRole('button', { name: 'Next' }).click();
      await empty.locator('#ErrorSummary').waitFor();
      await empty.screenshot({ path: join(out, `web-missing-${size}-${scheme}.png`) });
      if (size === 'phone') {
        await empty.getByRole('button', { name: 'Menu' }).click();
        await empty.screenshot({ path: join(out, `web-menu-phone-${scheme}.png`) });
      }
      await empty.close();

      const sent = await browser.context.newPage();
      await sent.setViewportSize(viewport);
      await sent.emulateMedia({ colorScheme: scheme });
      await sent.clock.setFixedTime(new Date(Date.UTC(2026, 11, 15, 12, 0, 0)));
      await standInDesk(sent);
      await sent.goto(`${server.origin}/`);
      await sent.getByRole('button', { name: 'Next' }).waitFor();
      await sent.locator('html[data-order-desk="found"]').waitFor({ state: 'attached' });
      const [opener] = await Promise.all([sent.waitForEvent('filechooser'), command(sent, 'Open Project…')]);
      await opener.setFiles(join(kRepository, 'tests/data/raw_64k.0'));
      await sent.waitForFunction(() => document.getElementById('WizardWindow').getAttribute('aria-busy') === 'false');
      await chooseTab(sent, 'Save (6)');
      await Promise.all([sent.waitForEvent('download'), sent.locator('#ButtonSendToMaker').click()]);
      await sent.locator('#OrderReceipt').waitFor();
      await sent.locator('#OrderReceipt').scrollIntoViewIfNeeded();
      await sent.mouse.move(0, 0);
      await sent.screenshot({ path: join(out, `web-receipt-${size}-${scheme}.png`), fullPage: true });
      await sent.close();
    }
  }
} finally {
  await browser.close();
  server.stop();
}
