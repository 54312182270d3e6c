// Writes a gzip and a brotli copy beside each of the page's files (FILE.gz,
// FILE.br) whose copy is missing or older than the file, for a web server
// that sends precompressed files (nginx's gzip_static, for one).
// settings.json is left as it is: the maker changes it on the server, and a
// stale compressed copy would be sent in its place.
//   node scripts/compress-site.mjs FOLDER
import { readdirSync, readFileSync, renameSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kCompressed = new Set(['.html', '.js', '.css', '.svg', '.wasm', '.txt']);

const folder = process.argv[2];
if (!folder) {
  console.error('usage: compress-site.mjs FOLDER');
  process.exit(2);
}

const kinds = [['.gz', (bytes) => gzipSync(bytes, { level: 9 })]];
if (typeof brotliCompressSync === 'function') {
  kinds.push(['.br', (bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  })]);
}

const olderThan = (path, time) => {
  try {
    return statSync(path).mtimeMs < time;
  } catch {
    return true;
  }
};

for (const name of readdirSync(folder)) {
  const file = join(folder, name);
  if (!kCompressed.has(extname(name)) || !statSync(file).isFile()) continue;
  const time = statSync(file).mtimeMs;
  let bytes;
  for (const [suffix, compress] of kinds) {
    if (!olderThan(file + suffix, time)) continue;
    bytes ??= readFileSync(file);
    // Written aside and renamed, so a server never sends half a file.
    writeFileSync(`${file + suffix}.part`, compress(bytes));
    renameSync(`${file + suffix}.part`, file + suffix);
  }
}
