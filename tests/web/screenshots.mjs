// Pictures of the page's six tabs with the raw-layout test order opened, at
// a desktop's 1280 x 800 and a phone's 360 x 640 (the whole page), and the
// password dialog: docs/screenshots/web-N-desktop.png, web-N-phone.png.
import { join } from 'node:path';
import { kRepository, launch, serve } from './harness.mjs';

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
    await page.getByRole('tablist').waitFor();
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Open Project…' }).click()]);
    await chooser.setFiles(join(kRepository, 'tests/data/raw_64k.0'));
    await page.waitForFunction(() => document.getElementById('WizardWindow').getAttribute('aria-busy') === 'false');
    for (const [index, name] of kTabs.entries()) {
      await page.getByRole('tab', { name }).click();
      await page.mouse.move(0, 0);
      await page.screenshot({ path: join(out, `web-${index + 1}-${size}.png`), fullPage: true });
    }
    await page.getByRole('button', { name: 'Settings…' }).click();
    await page.screenshot({ path: join(out, `web-password-${size}.png`) });
    await page.close();
  }
} finally {
  await browser.close();
  server.stop();
}
