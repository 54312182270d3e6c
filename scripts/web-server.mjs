// Serves one folder of static files on 127.0.0.1, as any web server would
// serve the page: GET and HEAD only, no directory listings, the types a
// browser needs (application/wasm for the module), each file compressed
// with brotli or gzip when the browser takes it (the build's copy beside it,
// or made at its first request; kept while the file is unchanged), and the
// page's security headers.
// Prints the address.
//   node scripts/web-server.mjs FOLDER [PORT]     (PORT 0 or none: a free one)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import * as zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
};

// The page's own policy (its meta Content-Security-Policy), and what only a
// header can say: no other site may show the page in a frame.
const kContentSecurityPolicy = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; "
  + "style-src 'self'; img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
  + "frame-ancestors 'none'";
const kSecurityHeaders = {
  'Content-Security-Policy': kContentSecurityPolicy,
  'X-Frame-Options': 'DENY',
  'Referrer-Policy': 'no-referrer',
  'X-Content-Type-Options': 'nosniff',
};

// The encodings this server sends, best first; brotli where this Node.js
// has it.
const kEncodings = [
  ...(typeof zlib.brotliCompressSync === 'function' ? [['br', (bytes) => zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY },
  })]] : []),
  ['gzip', (bytes) => zlib.gzipSync(bytes, { level: 9 })],
];

// The encodings an Accept-Encoding header takes: name -> quality.
function acceptedEncodings(header = '') {
  const accepted = new Map();
  for (const part of header.split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    let quality = 1;
    for (const parameter of parameters) {
      const [key, value] = parameter.trim().split('=');
      if (key === 'q') quality = Number(value);
    }
    accepted.set(name, Number.isFinite(quality) ? quality : 0);
  }
  return accepted;
}

function chooseEncoding(header) {
  const accepted = acceptedEncodings(header);
  for (const [name] of kEncodings) {
    const quality = accepted.get(name) ?? accepted.get('*') ?? 0;
    if (quality > 0) return name;
  }
  return null;
}

// The file names of the build's compressed copies (scripts/compress-site.mjs).
const kSuffixes = { br: '.br', gzip: '.gz' };

// Compressed bodies by file and encoding, kept while the file's size and
// time are those they were made from: the build's copy beside the file
// where it is as new as the file, else compressed here.
const compressedCache = new Map();
async function compressed(file, info, body, encoding) {
  const key = `${encoding}:${file}`;
  const cached = compressedCache.get(key);
  if (cached && cached.mtimeMs === info.mtimeMs && cached.size === info.size) return cached.bytes;
  let bytes;
  try {
    const copy = file + kSuffixes[encoding];
    if ((await stat(copy)).mtimeMs >= info.mtimeMs) bytes = await readFile(copy);
  } catch {
    // no copy beside the file
  }
  bytes ??= kEncodings.find(([name]) => name === encoding)[1](body);
  compressedCache.set(key, { mtimeMs: info.mtimeMs, size: info.size, bytes });
  return bytes;
}

const root = resolve(process.argv[2] ?? '.');
const port = Number(process.argv[3] ?? 0);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`web-server: not a port: ${process.argv[3]}`);
  process.exit(2);
}

const server = createServer(async (request, response) => {
  for (const [name, value] of Object.entries(kSecurityHeaders)) response.setHeader(name, value);
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = normalize(join(root, path));
  const type = kTypes[extname(file)];
  if (!file.startsWith(root + sep) || !type) {
    response.writeHead(404).end();
    return;
  }
  try {
    const info = await stat(file);
    if (!info.isFile()) throw new Error('not a file');
    let body = await readFile(file);
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    const encoding = chooseEncoding(request.headers['accept-encoding']);
    if (encoding) {
      body = await compressed(file, info, body, encoding);
      headers['Content-Encoding'] = encoding;
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404).end();
  }
});

server.on('error', (error) => {
  console.error(`web-server: ${error.message}`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
