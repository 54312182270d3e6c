// The maker's settings file beside the page, settings.json:
//   { "orderAddress": "orders@kelmark.example",
//     "accessCodes": { "A": "pbkdf2-sha256$…", "B": "…", "C": "…" } }
// Every key may be left out: no order address, the default hash of a code.
// A file that is no such JSON makes every code unreadable (none is
// accepted) and sets no order address, as a damaged desktop settings file
// does. The codes are salted hashes in the desktop's form, never the codes.
const kFileName = 'settings.json';
const kLetters = ['A', 'B', 'C'];

export async function loadSettings() {
  const settings = { fileName: kFileName, orderAddress: '', accessHashes: null };
  let response;
  try {
    response = await fetch(kFileName, { cache: 'no-cache', credentials: 'omit', redirect: 'error' });
  } catch {
    return settings; // served from a folder without a server: the defaults
  }
  if (response.status === 404) return settings;
  try {
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const data = JSON.parse(await response.text());
    if (typeof data !== 'object' || data === null || Array.isArray(data)) throw new Error('not an object');
    if (typeof data.orderAddress === 'string') settings.orderAddress = data.orderAddress;
    if (data.accessCodes !== undefined) {
      const codes = data.accessCodes;
      if (typeof codes !== 'object' || codes === null || Array.isArray(codes)) throw new Error('accessCodes');
      // A letter left out takes its default; the form checks each hash.
      settings.accessHashes = kLetters.map((letter) => (letter in codes ? codes[letter] : undefined));
    }
  } catch {
    settings.orderAddress = '';
    settings.accessHashes = [null, null, null]; // unreadable: no code is accepted
  }
  return settings;
}
