// Sets the page's settings file, SITE/settings.json, for a maker who
// deploys only the page: the order address, and new access codes as the
// salted hashes the page's form checks, made by the page's own module
// (SITE/kelmark-core.js and .wasm). Each code is read from standard input,
// twice, without echo on a terminal (a script pipes in two lines per code);
// a code is never taken from an argument or the environment, and never
// printed. The file is replaced in one step, its other keys kept.
//   node scripts/web-settings.mjs SITE [--order-address ADDRESS] [--access-code A|B|C]...
import { closeSync, fsyncSync, openSync, readFileSync, renameSync, rmSync, writeSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

const kUsage = 'usage: scripts/web-settings SITE [--order-address ADDRESS] [--access-code A|B|C]...\n'
  + '  Each new access code is asked for twice on standard input, without echo.';

function fail(message, status = 2) {
  process.stderr.write(`web-settings: ${message}\n`);
  process.exit(status);
}

let parsed;
try {
  parsed = parseArgs({
    allowPositionals: true,
    options: {
      'order-address': { type: 'string' },
      'access-code': { type: 'string', multiple: true },
      help: { type: 'boolean' },
    },
  });
} catch (error) {
  fail(`${error.message}\n${kUsage}`);
}
if (parsed.values.help) {
  process.stdout.write(`${kUsage}\n`);
  process.exit(0);
}
if (parsed.positionals.length !== 1) fail(kUsage);
const site = resolve(parsed.positionals[0]);
const address = parsed.values['order-address'];
const letters = (parsed.values['access-code'] ?? []).map((letter) => letter.toUpperCase());
for (const letter of letters) {
  if (!['A', 'B', 'C'].includes(letter)) fail(`no such access code: ${letter} (A, B or C)`);
}
if (new Set(letters).size !== letters.length) fail('each access code may be set once');
if (address === undefined && letters.length === 0) fail(`nothing to set\n${kUsage}`);

// The settings as they are: none, or a JSON object whose keys are kept.
const file = join(site, 'settings.json');
let settings = {};
try {
  settings = JSON.parse(readFileSync(file, 'utf8'));
} catch (error) {
  if (error.code !== 'ENOENT') fail(`${file} is not readable JSON (${error.message}); repair or remove it first`);
}
if (typeof settings !== 'object' || settings === null || Array.isArray(settings)) {
  fail(`${file} is not a JSON object; repair or remove it first`);
}
if (settings.accessCodes !== undefined && (typeof settings.accessCodes !== 'object'
    || settings.accessCodes === null || Array.isArray(settings.accessCodes))) {
  fail(`${file}: accessCodes is not an object; repair or remove it first`);
}

let core;
try {
  const { default: createKelmarkCore } = await import(pathToFileURL(join(site, 'kelmark-core.js')).href);
  core = await createKelmarkCore({ wasmBinary: readFileSync(join(site, 'kelmark-core.wasm')) });
} catch (error) {
  fail(`${site} holds no built page (${error.message}); scripts/build-web builds one`);
}

if (address !== undefined) {
  // An empty address removes it: the page then has none.
  if (address !== '' && !core.isOneMailAddress(address)) {
    fail(`not one plain e-mail address (local@domain.name): ${JSON.stringify(address)}`);
  }
  settings.orderAddress = address;
}

// ---- Standard input, without echo on a terminal ----

const input = process.stdin;
let pipedLines;

function readPipedLine() {
  pipedLines ??= readFileSync(0, 'utf8').split('\n');
  if (pipedLines.length === 0 || (pipedLines.length === 1 && pipedLines[0] === '')) return null;
  return pipedLines.shift().replace(/\r$/, '');
}

function readHiddenLine(prompt) {
  process.stderr.write(prompt);
  return new Promise((resolveLine) => {
    let line = '';
    input.setRawMode(true);
    input.setEncoding('utf8');
    input.resume();
    const onData = (chunk) => {
      for (const character of chunk) {
        if (character === '\r' || character === '\n' || character === '\u0004') {
          finish(character === '\u0004' && line === '' ? null : line);
          return;
        }
        if (character === '\u0003') { // Ctrl+C
          finish(undefined);
          return;
        }
        if (character === '\u007f' || character === '\b') line = [...line].slice(0, -1).join('');
        else if (character >= ' ') line += character;
      }
    };
    const finish = (result) => {
      input.off('data', onData);
      input.setRawMode(false);
      input.pause();
      process.stderr.write('\n');
      if (result === undefined) fail('stopped; nothing changed', 130);
      resolveLine(result);
    };
    input.on('data', onData);
  });
}

const readLine = (prompt) => (input.isTTY ? readHiddenLine(prompt) : Promise.resolve(readPipedLine()));

const codes = { ...settings.accessCodes };
for (const letter of letters) {
  const code = await readLine(`New access code ${letter}: `);
  if (code === null) fail('standard input ended before the code; nothing changed');
  if (code === '') fail(`the access code ${letter} may not be empty; nothing changed`);
  const again = await readLine(`New access code ${letter} again: `);
  if (again !== code) fail(`the two entries of access code ${letter} differ; nothing changed`);
  const salt = crypto.getRandomValues(new Uint8Array(core.accessSaltLength));
  codes[letter] = core.storedAccessHash(code, salt);
}
if (letters.length) settings.accessCodes = codes;

// ---- Written aside, then renamed over the file ----

const temporary = `${file}.${process.pid}.part`;
try {
  const handle = openSync(temporary, 'wx', 0o644);
  try {
    writeSync(handle, `${JSON.stringify(settings, null, 2)}\n`);
    fsyncSync(handle);
  } finally {
    closeSync(handle);
  }
  renameSync(temporary, file);
} catch (error) {
  rmSync(temporary, { force: true });
  fail(`could not write ${file}: ${error.message}`, 1);
}
// A compressed copy beside it would be sent in its place by a server that
// sends precompressed files: gone with the old settings.
for (const suffix of ['.gz', '.br']) rmSync(file + suffix, { force: true });

if (address !== undefined) {
  console.log(address ? `Order address ${address} stored in ${file}.` : `Order address removed from ${file}.`);
}
for (const letter of letters) console.log(`Access code ${letter} stored in ${file}.`);
