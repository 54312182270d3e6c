// What the browser tests and the benchmark share: the page's folder served
// by the project's own server on 127.0.0.1, and Debian's Chromium driven by
// Playwright with a fresh profile that is removed afterwards.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const kRepository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const kSite = process.env.KELMARK_SITE ?? join(kRepository, 'build-web/site');
export const kChromium = process.env.KELMARK_CHROMIUM ?? '/usr/bin/chromium';
const kFlags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Serves a folder; resolves to { origin, stop }.
export async function serve(folder = kSite) {
  if (!existsSync(join(folder, 'index.html'))) {
    throw new Error(`${folder} holds no page: run scripts/build-web first`);
  }
  const server = spawn(process.execPath, [join(kRepository, 'scripts/web-server.mjs'), folder, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const origin = await new Promise((resolveOrigin, reject) => {
    server.once('error', reject);
    server.once('exit', (code) => reject(new Error(`the server ended (${code})`)));
    server.stdout.once('data', (data) => resolveOrigin(String(data).trim().replace(/\/$/, '')));
  });
  server.removeAllListeners('exit');
  return { origin, stop: () => server.kill() };
}

// Chromium headless with a fresh profile; resolves to { context, close }.
export async function launch(options = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'kelmark-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium,
    headless: true,
    args: [...kFlags, '--headless'],
    acceptDownloads: true,
    timezoneId: 'UTC',
    locale: 'en-US',
    viewport: { width: 1280, height: 800 },
    ...options,
  });
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
