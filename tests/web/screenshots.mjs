// Pictures of the page's six tabs with the raw-layout test order opened, at
// a desktop's 1280 x 800 and a phone's 360 x 640 (the whole page), and the
// password dialog: docs/screenshots/web-N-desktop.png, web-N-phone.png.
// Light and dark: an empty address page refused by Next, with its list of
// what is missing (web-missing-SIZE-SCHEME.png), and the phone's header
// with its menu open (web-menu-phone-SCHEME.png).
import { join } from 'node:path';
import { kRepository, launch, serve } from './harness.mjs';
import { chooseTab, command } from './wizard.mjs';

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
    }
  }
} finally {
  await browser.close();
  server.stop();
}
