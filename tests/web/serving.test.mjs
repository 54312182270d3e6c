// How the page is served and how it starts: the project's server sends
// each file compressed as the browser asks, with the page's security
// headers, and refuses what is no file of the page's folder; a plain load
// logs no error; the first page is shown from the HTML before the module
// arrives, exactly as the form then draws it, and takes no keys until the
// form is there; scripts/web-settings writes a settings file whose hashes
// the page's form checks.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { kRepository, kSite, serve } from './harness.mjs';
import {
  closeWizard, field, openWizard, tryAccessCode, useWizard, wizardContext, wizardOrigin,
} from './wizard.mjs';

useWizard();

// One raw HTTP exchange: status, headers and the bytes as sent.
function fetchRaw(origin, path, { method = 'GET', headers = {} } = {}) {
  return new Promise((resolveResponse, reject) => {
    const { hostname, port } = new URL(origin);
    const outgoing = request({ hostname, port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolveResponse(
        { status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    outgoing.on('error', reject);
    outgoing.end();
  });
}

const kDecode = { br: brotliDecompressSync, gzip: gunzipSync, none: (bytes) => bytes };

describe('the server', () => {
  test('sends each file as the browser takes it, and the bytes decode to the file', async () => {
    const site = await serve();
    try {
      // Accept-Encoding -> the encoding sent (none: the file as it is).
      const cases = [
        ['gzip, deflate, br', 'br'],
        ['gzip', 'gzip'],
        ['br;q=0, gzip', 'gzip'],
        ['BR', 'br'],
        ['gzip;q=0, br;q=0', 'none'],
        ['identity', 'none'],
        ['*', 'br'],
        [undefined, 'none'],
      ];
      for (const name of ['index.html', 'main.js', 'page.css', 'kelmark-core.js', 'kelmark-core.wasm', 'settings.json']) {
        const file = readFileSync(join(kSite, name));
        for (const [accepted, expected] of cases) {
          const headers = accepted === undefined ? {} : { 'Accept-Encoding': accepted };
          const response = await fetchRaw(site.origin, `/${name}`, { headers });
          const what = `${name}, Accept-Encoding ${accepted}`;
          assert.equal(response.status, 200, what);
          assert.equal(response.headers['content-encoding'], expected === 'none' ? undefined : expected, what);
          assert.equal(response.headers.vary, 'Accept-Encoding', what);
          assert.equal(Number(response.headers['content-length']), response.body.length, what);
          assert.deepEqual(kDecode[expected](response.body), file, what);
          if (expected !== 'none' && file.length > 1000) assert.ok(response.body.length < file.length, what);
        }
      }
      const wasm = await fetchRaw(site.origin, '/kelmark-core.wasm', { headers: { 'Accept-Encoding': 'br' } });
      assert.equal(wasm.headers['content-type'], 'application/wasm');
      const head = await fetchRaw(site.origin, '/index.html', { method: 'HEAD', headers: { 'Accept-Encoding': 'gzip' } });
      assert.equal(head.status, 200);
      assert.equal(head.headers['content-encoding'], 'gzip');
      assert.equal(head.body.length, 0);
    } finally {
      site.stop();
    }
  });

  test('sends the build\'s compressed copy only while it is as new as the file', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'kelmark-serve-'));
    try {
      const page = '<!doctype html><title>Now</title>';
      writeFileSync(join(folder, 'index.html'), page);
      // A copy from before the file changed, and one made after it.
      writeFileSync(join(folder, 'index.html.gz'), gzipSync('<!doctype html><title>Before</title>'));
      utimesSync(join(folder, 'index.html.gz'), new Date(2020, 0, 1), new Date(2020, 0, 1));
      writeFileSync(join(folder, 'index.html.br'), brotliCompressSync('<!doctype html><title>Marked</title>'));
      const site = await serve(folder);
      try {
        const gzip = await fetchRaw(site.origin, '/', { headers: { 'Accept-Encoding': 'gzip' } });
        assert.equal(gunzipSync(gzip.body).toString(), page);
        const br = await fetchRaw(site.origin, '/', { headers: { 'Accept-Encoding': 'br' } });
        assert.equal(brotliDecompressSync(br.body).toString(), '<!doctype html><title>Marked</title>');
      } finally {
        site.stop();
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('every answer carries the page\'s policy, with frame-ancestors, and the other security headers', async () => {
    const site = await serve();
    try {
      const html = readFileSync(join(kSite, 'index.html'), 'utf8');
      const meta = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)[1];
      for (const [path, status] of [['/', 200], ['/kelmark-core.wasm', 200], ['/nothing.html', 404]]) {
        const response = await fetchRaw(site.origin, path);
        assert.equal(response.status, status, path);
        assert.equal(response.headers['content-security-policy'], `${meta}; frame-ancestors 'none'`, path);
        assert.equal(response.headers['x-frame-options'], 'DENY', path);
        assert.equal(response.headers['x-content-type-options'], 'nosniff', path);
        assert.equal(response.headers['referrer-policy'], 'no-referrer', path);
      }
    } finally {
      site.stop();
    }
  });

  test('refuses paths outside its folder, files of no page type, and methods but GET and HEAD', async () => {
    // The site's parent holds files the server must never send.
    const parent = mkdtempSync(join(tmpdir(), 'kelmark-serve-'));
    const folder = join(parent, 'site');
    try {
      execFileSync('cp', ['-r', kSite, folder]);
      writeFileSync(join(parent, 'secret.html'), 'not the page');
      writeFileSync(join(parent, 'site-other.html'), 'not the page either');
      const site = await serve(folder);
      try {
        for (const path of ['/../secret.html', '/%2e%2e/secret.html', '/..%2fsecret.html', '/%2e%2e%2fsite-other.html',
          '/index.html.gz', '/kelmark-core.js.br', '/nothing.js', '/%E0%A4%A.html']) {
          const response = await fetchRaw(site.origin, path);
          assert.ok([400, 404].includes(response.status), `${path}: ${response.status}`);
          assert.ok(!response.body.toString().includes('not the page'), path);
        }
        for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
          const response = await fetchRaw(site.origin, '/index.html', { method });
          assert.equal(response.status, 405, method);
          assert.equal(response.headers.allow, 'GET, HEAD', method);
        }
      } finally {
        site.stop();
      }
    } finally {
      rmSync(parent, { recursive: true, force: true });
    }
  });
});

describe('the page as it starts', () => {
  test('a plain load fetches settings.json and logs no error', async () => {
    const page = await openWizard();
    const settings = await page.evaluate(async () => (await fetch('settings.json')).status);
    assert.equal(settings, 200);
    await page.reload();
    await page.locator('#Loading').waitFor({ state: 'hidden' });
    await closeWizard(page); // no console error, no script error
  });

  // What a person sees and can use of the first page and the tabs.
  const startState = () => {
    const visible = (element) => !element.closest('[hidden]');
    const controls = [...document.querySelectorAll('#TabPageAddress input')].map((input) => ({
      id: input.id,
      text: input.value,
      limit: input.maxLength,
      enabled: !input.disabled,
      readOnly: input.readOnly,
      required: [input.getAttribute('aria-required'), input.required, input.getAttribute('aria-invalid')],
      shown: visible(input),
      label: document.querySelector(`label[for="${input.id}"]`).textContent,
      marked: document.querySelector(`label[for="${input.id}"]`).classList.contains('required'),
    }));
    const tabs = [...document.querySelectorAll('[role="tab"]')].map((tab) => ({
      caption: tab.textContent,
      selected: tab.getAttribute('aria-selected'),
      tabIndex: tab.tabIndex,
      panelShown: visible(document.getElementById(tab.getAttribute('aria-controls'))),
    }));
    const buttons = ['SpeedButtonBack', 'SpeedButtonNext'].map((id) => {
      const button = document.getElementById(id);
      return { id, text: button.textContent, enabled: !button.disabled, shown: visible(button) };
    });
    const step = ['StepLine', 'StepsButton'].map((id) => document.getElementById(id).textContent);
    return { controls, tabs, buttons, step };
  };

  test('the first page is drawn from the HTML before the module, as the form then draws it, and takes no keys until then', async () => {
    const page = await wizardContext().newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    let release;
    const released = new Promise((resolveRelease) => { release = resolveRelease; });
    await page.route('**/kelmark-core.js', async (route) => {
      await released;
      await route.continue();
    });
    await page.goto(`${wizardOrigin()}/`, { waitUntil: 'commit' });
    // Without the module: the fields are there, labelled, and shown.
    const company = field(page, 'Company Name:');
    await company.waitFor();
    assert.ok(await company.isVisible());
    assert.ok(await page.getByRole('tab', { name: 'Address (1)' }).isVisible());
    const fromHtml = await page.evaluate(startState);
    assert.equal(fromHtml.controls.length, 12);
    // ...and "Loading…" is shown and announced, and a person's keys go nowhere.
    const loading = page.getByRole('status');
    assert.equal(await loading.textContent(), 'Loading…');
    assert.ok(await loading.isVisible());
    await page.mouse.click(...await company.boundingBox().then((box) => [box.x + 5, box.y + 5]));
    await page.keyboard.type('Acme');
    assert.equal(await company.inputValue(), '');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'EditCompanyName');

    release();
    await page.locator('#Loading').waitFor({ state: 'hidden' });
    assert.deepEqual(await page.evaluate(startState), fromHtml);
    // Now the form takes what is typed, where the keyboard was led.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'EditCompanyName');
    await page.keyboard.type('Acme');
    assert.equal(await company.inputValue(), 'Acme');
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('a page whose files do not all arrive', () => {
  test('says it could not start, where "Loading…" was, and takes no keys', async () => {
    for (const missing of ['kelmark-core.js', 'kelmark-core.wasm', 'main.js']) {
      const page = await wizardContext().newPage();
      await page.route(`**/${missing}`, (route) => route.fulfill({ status: 404, body: '' }));
      await page.goto(`${wizardOrigin()}/`, { waitUntil: 'commit' });
      const status = page.getByRole('status');
      await page.waitForFunction(() => document.getElementById('Loading').textContent !== 'Loading…');
      assert.match(await status.textContent(), /^The page could not start: /, missing);
      assert.ok(await status.isVisible(), missing);
      assert.equal(await page.evaluate(() => document.getElementById('TabBook').inert), true, missing);
      await page.close();
    }
  });
});

describe('scripts/web-settings', () => {
  // A page of its own: the built module beside the settings file.
  const makeSite = () => {
    const folder = mkdtempSync(join(tmpdir(), 'kelmark-settings-'));
    for (const name of ['kelmark-core.js', 'kelmark-core.wasm', 'settings.json']) {
      copyFileSync(join(kSite, name), join(folder, name));
    }
    return folder;
  };
  const run = (folder, args, input = '') => spawnSync(join(kRepository, 'scripts/web-settings'),
    [folder, ...args], { input, encoding: 'utf8' });


  test('a new code, typed on standard input, is the one the form accepts; its other keys are kept', async () => {
    const folder = makeSite();
    try {
      const code = 'Kobalt wé 7';
      const set = run(folder, ['--order-address', 'orders@kelmark.example', '--access-code', 'b'], `${code}\n${code}\n`);
      assert.equal(set.status, 0, set.stderr);
      assert.ok(!set.stdout.includes(code) && !set.stderr.includes(code));
      // A second change keeps the first's keys.
      const other = run(folder, ['--access-code', 'A'], 'tavern9\ntavern9\n');
      assert.equal(other.status, 0, other.stderr);
      const written = readFileSync(join(folder, 'settings.json'), 'utf8');
      const settings = JSON.parse(written);
      assert.equal(settings.orderAddress, 'orders@kelmark.example');
      assert.deepEqual(Object.keys(settings.accessCodes).sort(), ['A', 'B']);
      assert.ok(!written.includes(code) && !written.includes('tavern9'));

      const page = await openWizard({ settings: written });
      assert.equal(await tryAccessCode(page, code), 'Password has been verified and changes have taken affect.');
      await closeWizard(page);
      // Another code, and the code of B's default, are refused.
      for (const wrong of ['Kobalt we 7', 'kobalt wé 7']) {
        const refused = await openWizard({ settings: written });
        assert.equal(await tryAccessCode(refused, wrong), 'Password is not a valid password.');
        await closeWizard(refused);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('refuses what it cannot take, and then leaves the file as it was', () => {
    const folder = makeSite();
    try {
      const before = readFileSync(join(folder, 'settings.json'));
      const cases = [
        [['--order-address', 'Orders <orders@kelmark.example>'], ''],
        [['--order-address', 'a@kelmark.example, b@kelmark.example'], ''],
        [['--order-address', 'orders@kelmark.example\nBcc: x@kelmark.example'], ''],
        [['--order-address', 'orders'], ''],
        [['--access-code', 'D'], 'x\nx\n'],
        [['--access-code', 'A'], 'first\nsecond\n'], // the two entries differ
        [['--access-code', 'A'], '\n\n'], // empty
        [['--access-code', 'A'], 'only once\n'],
        [['--access-code=A', '--access-code', 'a'], 'x\nx\nx\nx\n'],
        [[], ''],
      ];
      for (const [args, input] of cases) {
        const result = run(folder, args, input);
        assert.equal(result.status, 2, `${args.join(' ')}: ${result.stderr}`);
        assert.deepEqual(readFileSync(join(folder, 'settings.json')), before, args.join(' '));
      }
      writeFileSync(join(folder, 'settings.json'), '{"orderAddress": ');
      assert.equal(run(folder, ['--order-address', 'orders@kelmark.example']).status, 2);
      assert.equal(readFileSync(join(folder, 'settings.json'), 'utf8'), '{"orderAddress": ');
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
