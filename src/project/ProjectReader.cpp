/*
 * Turns the bytes of a project file back into the values it was built from. ReadBuffer holds them
 * at a fixed size, and its checked accessors raise RangeError instead of reading outside. ScanKeys
 * collects the values behind the keys of the info text; two of them, passed through
 * SerialStartAddress and SerialByteCountOf, tell RecoverTexts and StoredSerialField where to cut
 * the image. Page codes and the start number come from separate scans of the buffer, and the
 * remaining functions turn single values into choices and texts.
 */
#include "ProjectReader.h"

#include "CommandErrors.h"
#include "DeviceSizing.h"
#include "HugeInts.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kelmark {

namespace {
// The position in this table is the InfoKey value, so both must be in the same order; the
// assertion below compares only their counts.
constexpr std::string_view kKeys[] = {
    "DV:", "P0:", "P1:", "P2:", "P3:", "SESTA:", "LEN:", "CNT:", "COD:", "START#:",
    "CN:", "CT:", "AD:", "MS:", "CI:", "ST:",    "ZI:",  "CO:",  "PH:",  "FX:"};
static_assert(std::size(kKeys) == static_cast<std::size_t>(InfoKey::Count));

// The last offset at which StartNumberBytes and StoredPageCodes look for a key. ScanKeys goes by
// the number of bytes read instead.
constexpr long kLastScanOffset = 503;
static_assert(kLastScanOffset < static_cast<long>(kReadBufferSize));

// The keys each byte can begin, one bit per key. Where no key could reach
// past the buffer (offsets up to kReadBufferSize - longest key), the scan
// tries only the keys the byte begins; nearer the end every key is still
// tried, so that a key running past the buffer raises its range error.
constexpr std::size_t kLongestKey = 7;
constexpr std::array<std::uint32_t, 256> MakeKeyStarts() {
    std::array<std::uint32_t, 256> starts{};
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        // Bit k stands for key k. 'S', for example, begins SESTA:, START#: and ST:, which sets
        // bits 5, 9 and 15.
        starts[static_cast<unsigned char>(kKeys[k].front())] |= std::uint32_t{1} << k;
    }
    return starts;
}
constexpr std::array<std::uint32_t, 256> kKeyStarts = MakeKeyStarts();
// A key longer than kLongestKey would let KeyAt compare past the end of the buffer without a
// check.
static_assert(std::all_of(std::begin(kKeys), std::end(kKeys),
                          [](std::string_view key) { return key.size() <= kLongestKey; }));
constexpr long kLastShortcutOffset = static_cast<long>(kReadBufferSize - kLongestKey);

// Whether key k stands at p. Up to kLastShortcutOffset the key cannot run
// past the buffer and is compared directly; beyond, the checked HasAt raises
// the range error of a key that would.
bool KeyAt(const ReadBuffer& buffer, long p, std::size_t k) {
    if (p < 0 || p > kLastShortcutOffset) {
        return buffer.HasAt(p, kKeys[k]);
    }
    const std::uint8_t* bytes = buffer.Bytes() + p;
    const std::string_view key = kKeys[k];
    return std::equal(key.begin(), key.end(), bytes,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

constexpr std::size_t kMaxDecimalStartBytes = 64;
constexpr std::size_t kMaxHexRestoreBytes = 201;

// Offsets of the directory layout that hold the continuation byte and CRC of
// data pages 1 and 2 and the length byte of the next page.
bool InPageGap(long offset) {
    // A page that another one follows is full: page 1 has its length at 32, data at 33 to 60, the
    // link at 61 and the CRC at 62 and 63, and page 2 begins with its length at 64.
    return (offset >= 61 && offset <= 64) || (offset >= 93 && offset <= 96);
}

// An empty range returns before the bounds checks, so callers may pass a last offset just below
// first. With gaps skipped, 59 to 66 gives the four bytes at 59, 60, 65 and 66.
ByteString RangeWithoutGaps(const ReadBuffer& buffer, long first, long last, bool skipGaps) {
    ByteString bytes;
    if (first > last) {
        return bytes;
    }
    // Every offset read must lie in the buffer (the gaps do).
    buffer.At(first);
    buffer.At(last);
    bytes.reserve(static_cast<std::size_t>(last - first + 1));
    for (long offset = first; offset <= last; ++offset) {
        if (!(skipGaps && InPageGap(offset))) {
            bytes.push_back(static_cast<char>(buffer.Bytes()[offset]));
        }
    }
    return bytes;
}
} // namespace

ReadBuffer::ReadBuffer(std::string_view data) {
    const std::size_t n = std::min(data.size(), kMaxBytesRead);
    std::memcpy(bytes_.data(), data.data(), n);
    // Bytes beyond kMaxBytesRead are dropped and the rest of the buffer is zero. Reading past the
    // end of a short file, but inside the buffer, therefore gives 0 and no error.
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), 0);
}

std::uint8_t ReadBuffer::At(long offset) const {
    if (offset < 0 || offset >= static_cast<long>(kReadBufferSize)) {
        throw RangeError();
    }
    return bytes_[static_cast<std::size_t>(offset)];
}

ByteString ReadBuffer::Range(long offset, long count) const {
    ByteString bytes;
    // A negative count gives an empty result; the clamp keeps it from becoming a huge size in
    // reserve.
    bytes.reserve(static_cast<std::size_t>(std::max(count, 0L)));
    for (long i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(At(offset + i)));
    }
    return bytes;
}

bool ReadBuffer::HasAt(long offset, std::string_view text) const {
    // Every byte the text spans must lie in the buffer, even when the first
    // bytes already differ.
    if (text.empty()) {
        return true;
    }
    At(offset);
    At(offset + static_cast<long>(text.size()) - 1);
    return std::equal(text.begin(), text.end(), bytes_.begin() + offset,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool LooksLikeProjectFile(const ReadBuffer& buffer) {
    // The info packet begins at 128 with one or two length bytes, so its text, which starts with
    // the DV key, begins at 129 or 130.
    return buffer.HasAt(129, "DV") || buffer.HasAt(130, "DV");
}

bool HasDirectoryMarker(const ReadBuffer& buffer) {
    return buffer.At(1) == 0xAA;
}

DirectoryEntry ReadDirectoryPage(const ReadBuffer& buffer) {
    DirectoryEntry entry;
    for (long offset = 8; offset <= 11; ++offset) {
        // Spaces are left out wherever they stand, so "AB  " and "A B " both give "AB".
        if (buffer.At(offset) != ' ') {
            entry.name.push_back(static_cast<char>(buffer.At(offset)));
        }
    }
    // The extension is stored with 128 added: a byte of 135 gives "7". A byte below 128 gives a
    // negative number as text.
    entry.extensionText = std::to_string(static_cast<int>(buffer.At(12)) - 128);
    entry.isDefaultName = entry.name + "." + entry.extensionText == "IDNR.0";
    entry.pageCount = buffer.At(14);
    return entry;
}

std::string_view KeyText(InfoKey key) {
    return kKeys[static_cast<std::size_t>(key)];
}

namespace {
// Appends the bytes from first up to the next carriage return to value and
// returns the return's offset; a value running past the buffer raises
// RangeError.
long ValueEnd(const ReadBuffer& buffer, long first, ByteString& value) {
    // Checks first before it is used in pointer arithmetic.
    buffer.At(first);
    const std::uint8_t* begin = buffer.Bytes() + first;
    const std::uint8_t* end = buffer.Bytes() + kReadBufferSize;
    const std::uint8_t* found = std::find(begin, end, std::uint8_t{0x0D});
    if (found == end) {
        throw RangeError();
    }
    value.append(begin, found);
    return first + (found - begin);
}
} // namespace

// Moves p through the buffer and, at each key found, on to the end of what was consumed. The
// remaining keys of the table are then tried at the new p before the outer loop steps on. A key
// that occurs again appends to its value, and offset bytesRead itself is still looked at.
ScannedValues ScanKeys(const ReadBuffer& buffer, int bytesRead, std::vector<KeyHit>* hits) {
    ScannedValues scanned;
    long p = -1;
    while (p < bytesRead) {
        ++p;
        for (std::size_t k = 0; k < std::size(kKeys); ++k) {
            if (p <= kLastShortcutOffset) {
                // Straight to the next key that the byte at p begins; p moves
                // only when a key is found.
                const std::uint32_t later = kKeyStarts[buffer.Bytes()[p]] >> k;
                if (later == 0) {
                    break;
                }
                k += static_cast<std::size_t>(std::countr_zero(later));
            }
            if (!KeyAt(buffer, p, k)) {
                continue;
            }
            const std::string_view key = kKeys[k];
            if (hits != nullptr) {
                hits->push_back({static_cast<InfoKey>(k), p});
            }
            ByteString& value = scanned.values[k];
            switch (static_cast<InfoKey>(k)) {
            case InfoKey::SESTA:
                value += buffer.Range(p + 6, 2);
                // p lands on the first value byte, not behind the value, so the value bytes are
                // themselves looked at as possible key starts.
                p += 6;
                break;
            case InfoKey::LEN:
                value += buffer.Range(p + 4, 1);
                p += 4;
                break;
            case InfoKey::START: {
                const ByteString& len = scanned[InfoKey::LEN];
                if (len.empty()) {
                    // The start number is binary and may contain a carriage return, so its end is
                    // found by count and not by search. That count is the LEN value, which must
                    // therefore come earlier in the buffer.
                    throw RangeError(); // the count of the value is not known yet
                }
                // With a count of 4, p moves on by 11 to the byte behind the value. The value is
                // not stored here; StartNumberBytes collects it.
                p += 7 + static_cast<unsigned char>(len[0]);
                break;
            }
            default:
                // p is left on the carriage return, which begins no key.
                p = ValueEnd(buffer, p + static_cast<long>(key.size()), value);
                break;
            }
        }
    }
    return scanned;
}

int SerialStartAddress(const ScannedValues& values) {
    const ByteString& sesta = values[InfoKey::SESTA];
    // One SESTA value is two bytes long, so more than three bytes means that the key was found
    // more than once.
    if (sesta.size() > 3) {
        throw RangeError();
    }
    const int address = sesta.size() >= 2 ? static_cast<unsigned char>(sesta[1]) : 0;
    // An address of 0, or none, becomes 5: the first offset behind the length byte and the four
    // lead bytes of the raw layout.
    return address == 0 ? 5 : address;
}

int SerialByteCountOf(const ByteString& lenValue) {
    if (lenValue.size() > 2) {
        throw RangeError();
    }
    // Only the first byte counts. A second LEN value is tolerated, a third raises the error above.
    return lenValue.empty() ? 0 : static_cast<unsigned char>(lenValue[0]);
}

PhoneParts SplitPhoneNumber(const ByteString& value) {
    const auto space = value.find(' ');
    if (space == ByteString::npos) {
        return {{}, value};
    }
    // Only the first space separates, so "555 12 34" gives "555" and "12 34". Without a space the
    // whole value is the number and the area code stays empty.
    return {value.substr(0, space), value.substr(space + 1)};
}

namespace {
// The device code's high nibble that a DV value begins with, -1 for none.
int DeviceTypeOf(const ByteString& dv) {
    const char first = dv.empty() ? '\0' : dv[0];
    // The digit becomes the high nibble: '5' gives 0x50. Letters give no device.
    return first >= '0' && first <= '9' ? (first - '0') << 4 : -1;
}

// The layout the code's second digit gives (an upper-case hex digit); -1
// for none.
int LayoutOf(const ByteString& dv) {
    const char second = dv.size() < 2 ? '\0' : dv[1];
    if (second >= '0' && second <= '9') {
        return second - '0';
    }
    return second >= 'A' && second <= 'F' ? second - 'A' + 10 : -1;
}

int RowOf(DeviceList list, std::string_view text) {
    const auto rows = DeviceRows(list);
    const auto row = std::find(rows.begin(), rows.end(), text);
    return row == rows.end() ? -1 : static_cast<int>(row - rows.begin());
}
} // namespace

// The default list's row where it offers the device, else the extended
// list's (which offers every device).
DeviceRowChoice DeviceRowFor(const ByteString& dv) {
    const Device* device = DeviceOfType(DeviceTypeOf(dv));
    if (device == nullptr) {
        return {DeviceListChoice::Default, -1};
    }
    const int row = RowOf(DeviceList::Default, device->text);
    if (row >= 0) {
        return {DeviceListChoice::Default, row};
    }
    return {DeviceListChoice::Extended, RowOf(DeviceList::C, device->text)};
}

std::string_view DeviceRowText(const DeviceRowChoice& choice) {
    // The list must be chosen as in DeviceRowFor, since a row number means something only within
    // its own list. A row of -1 gives an empty text.
    const auto rows =
        DeviceRows(choice.list == DeviceListChoice::Extended ? DeviceList::C : DeviceList::Default);
    return choice.row >= 0 && choice.row < static_cast<int>(rows.size())
               ? rows[static_cast<std::size_t>(choice.row)]
               : std::string_view();
}

FileSizeChoice FileSizeFor(const ByteString& dv, int entryPageCount) {
    const int layout = LayoutOf(dv);
    if (DeviceTypeOf(dv) == kDevice512Type) {
        return {true, layout == kDirectoryLayout ? 0 : kRawSize512Index};
    }
    if (layout == kRawLayout) {
        return {false, kRawSize1024Index};
    }
    // Page counts 1 to 3 select rows 0 to 2; with another count the size stays unchosen.
    return {false, entryPageCount >= 1 && entryPageCount <= 3 ? entryPageCount - 1 : -1};
}

namespace {
// Where the serial field lies in the image: its first and last offsets, the
// page gaps between them in the directory layout.
struct FieldRange {
    long first, last;
};
// Takes the start offset p and the byte count n. For n = 0 the last offset is p - 1, which
// RangeWithoutGaps reads as an empty range.
FieldRange SerialFieldRange(const ReadBuffer& buffer, long p, long n) {
    if (HasDirectoryMarker(buffer)) {
        long end = p + n - 1;
        // Each page end crossed moves the end on by the four bytes of its gap: p = 59 with n = 4
        // ends at 62 + 4 = 66. The second test must see the moved end: with n = 34 the end goes
        // from 92 to 96, passes 92 and becomes 100.
        if (p < 61 && end > 60) {
            end += 4;
        }
        if (p < 93 && end > 92) {
            end += 4;
        }
        return {p, end};
    }
    // An address of 1 is read as offset 6. RecoverTexts then asks for Text 1 from 5 to 0 and gets
    // an empty text.
    const long start = p == 1 ? 6 : p;
    return {start, start + n - 1};
}
} // namespace

StoredTexts RecoverTexts(const ReadBuffer& buffer, int serialStartAddress, int serialByteCount) {
    const long p = serialStartAddress;
    const FieldRange field = SerialFieldRange(buffer, p, serialByteCount);
    StoredTexts texts;
    if (HasDirectoryMarker(buffer)) {
        // Page 1 has its length at 32 and the four lead bytes at 33 to 36, so Text 1 can begin at
        // 37 at the earliest.
        texts.text1 = RangeWithoutGaps(buffer, 37, p - 1, true);
        const long end = field.last;
        auto pageLength = [&](long offset) {
            const long length = buffer.At(offset);
            // A data page holds at most 28 data bytes and the link, so a length over 29 is
            // replaced by -1.
            return length > 29 ? -1 : length;
        };
        long lastData = 0;
        const long l1 = pageLength(32);
        // The byte at 32 + l1 is the page's link, and 0 marks the last page. With a length of 17
        // the link is at 49 and the data ends at 48, which is l1 + 31.
        if (buffer.At(32 + l1) == 0) {
            lastData = l1 + 31;
        } else {
            const long l2 = pageLength(64);
            // Page 3 can have no successor, so its end is taken without looking at its link.
            lastData = buffer.At(64 + l2) == 0 ? l2 + 63 : pageLength(96) + 95;
        }
        texts.text2 = RangeWithoutGaps(buffer, end + 1, lastData, true);
    } else {
        texts.text1 = RangeWithoutGaps(buffer, 5, p - 1, false);
        // The raw data stands at offsets 1 to n, so the length byte is also the offset of the last
        // data byte.
        texts.text2 = RangeWithoutGaps(buffer, field.last + 1, buffer.At(0), false);
    }
    return texts;
}

ByteString StoredSerialField(const ReadBuffer& buffer, int serialStartAddress,
                             int serialByteCount) {
    // Uses the same range as RecoverTexts, so that the field ends where Text 2 begins.
    const FieldRange field = SerialFieldRange(buffer, serialStartAddress, serialByteCount);
    return RangeWithoutGaps(buffer, field.first, field.last, HasDirectoryMarker(buffer));
}

int TextChoiceFor(const StoredTexts& texts) {
    // Text 1 adds 1 and Text 2 adds 2, so 3 means both and 0 neither.
    return (texts.text1.empty() ? 0 : 1) + (texts.text2.empty() ? 0 : 2);
}

ByteString StartNumberBytes(const ReadBuffer& buffer, int serialByteCount) {
    ByteString bytes;
    const std::uint8_t* begin = buffer.Bytes();
    const std::uint8_t* end = begin + kLastScanOffset + 1; // inside the buffer
    // memchr jumps from one 'S' to the next. After a hit at the last scan offset, s equals end and
    // the search length is 0, which ends the loop.
    for (const std::uint8_t* s = begin;
         (s = static_cast<const std::uint8_t*>(
              std::memchr(s, 'S', static_cast<std::size_t>(end - s)))) != nullptr;
         ++s) {
        const long k = s - begin;
        if (buffer.HasAt(k, "START#:")) {
            // The values of several matches are joined. The scan goes on right after the 'S', so a
            // key inside the value would match as well.
            bytes += buffer.Range(k + 7, serialByteCount);
        }
    }
    return bytes;
}

ByteString StartNumberText(const ByteString& bytes, bool decimalStyle) {
    if (decimalStyle) {
        // Checked before the copy, because std::copy does not look at the room in value.
        if (bytes.size() > kMaxDecimalStartBytes) {
            throw RangeError();
        }
        HugeInt value{};
        std::copy(bytes.begin(), bytes.end(), value.begin());
        return HugeToDecimal(value);
    }
    if (bytes.size() > kMaxHexRestoreBytes) {
        throw RangeError();
    }
    // The bytes are stored lowest first and shown highest first: 39 30 reads "3039".
    return BytesToHexDigits(ByteString(bytes.rbegin(), bytes.rend()));
}

// Brings back leading zeros that the number alone has lost. A field of "  0042" with the start
// text "42" gives "0042". Where the field is blank, holds something other than digits after its
// leading spaces, or has a different value, the start text stands.
ByteString TypedAsciiStartNumber(const ByteString& field, const ByteString& startText) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first == ByteString::npos) {
        return startText;
    }
    const ByteString digits = field.substr(first);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return startText;
    }
    const std::size_t significant = digits.find_first_not_of('0');
    // A field of zeros alone has the value "0", so "000" still matches a start text of "0".
    const ByteString value = significant == ByteString::npos ? "0" : digits.substr(significant);
    return value == startText ? digits : startText;
}

std::array<ByteString, 4> StoredPageCodes(const ReadBuffer& buffer) {
    std::array<ByteString, 4> codes;
    for (long k = 0; k <= kLastScanOffset; ++k) {
        if (buffer.Bytes()[k] != 'P') { // k is inside the buffer
            continue;                   // every key looked for here begins with P
        }
        if (buffer.HasAt(k, "P0:")) {
            long end = k + 3;
            // The P0 value varies in length and ends where P1: begins. If no P1: follows, HasAt
            // raises RangeError at the end of the buffer, which also ends the loop.
            while (!buffer.HasAt(end, "P1:")) {
                ++end;
            }
            codes[0] += buffer.Range(k + 3, end - (k + 3));
        }
        for (int page = 1; page <= 3; ++page) {
            // The closing zero is needed because the array becomes a string_view by way of a C
            // string.
            const char key[] = {'P', static_cast<char>('0' + page), ':', '\0'};
            if (buffer.HasAt(k, key)) {
                // Assigns where P0 appends: for pages 1 to 3 the last occurrence wins.
                codes[static_cast<std::size_t>(page)] = buffer.Range(k + 3, 3);
            }
        }
    }
    return codes;
}

bool ProtectsDirectory(const ByteString& p0) {
    return !p0.empty() && p0[0] == 'P';
}

std::string_view CountStyleFor(const ByteString& cnt, const ByteString& cod) {
    if (cnt == "HEX") {
        return kStyleHexadecimal;
    }
    if (cnt == "DEC") {
        // COD matters only for decimal counting, and a code other than "BIN" means ASCII.
        return cod == "BIN" ? kStyleDecimalBcd : kStyleDecimalAscii;
    }
    return {};
}

std::string_view SettingsTextType(const ByteString& p1) {
    // A leading 'N' gives no type, whatever letter follows it.
    if (!p1.empty() && p1[0] == 'N') {
        return {};
    }
    const char type = p1.size() >= 2 ? p1[1] : '\0';
    return type == 'C' ? kTextTypeCharacters : type == 'H' ? kTextTypeHexadecimal : "";
}

PageTextTypes TextTypesOfPages(const std::array<ByteString, 4>& codes, bool directoryLayout) {
    PageTextTypes types;
    for (const ByteString& code : codes) {
        types.characters = types.characters || code.starts_with("PC");
        types.hexadecimal = types.hexadecimal || code.starts_with("PH");
    }
    // In the raw layout a P0 code with a space as its second character also counts as hexadecimal.
    if (!directoryLayout && codes[0].size() >= 2 && codes[0][1] == ' ') {
        types.hexadecimal = true;
    }
    return types;
}

std::string_view RestoredTextType(const ByteString& p1, const std::array<ByteString, 4>& codes,
                                  int textChoice, bool directoryLayout) {
    std::string_view type = SettingsTextType(p1);
    // With texts present, the page codes override the type from P1. The order of the two tests
    // decides a mix: hexadecimal wins when both kinds occur. Without texts the codes are asked
    // only if P1 names no type.
    if (textChoice > 0) {
        const PageTextTypes pages = TextTypesOfPages(codes, directoryLayout);
        if (pages.characters) {
            type = kTextTypeCharacters;
        }
        if (pages.hexadecimal) {
            type = kTextTypeHexadecimal;
        }
    } else if (type.empty()) {
        type = NoTextType(codes, directoryLayout);
    }
    return type;
}

std::string_view NoTextType(const std::array<ByteString, 4>& codes, bool directoryLayout) {
    // Only the raw layout can give a type here, from a P0 code such as "PC" or "PH".
    if (directoryLayout || codes[0].size() < 2 || codes[0][0] != 'P') {
        return {};
    }
    const char letter = codes[0][1];
    return letter == 'C' ? kTextTypeCharacters : letter == 'H' ? kTextTypeHexadecimal : "";
}

ByteString RestoredHexText(const ByteString& text) {
    if (text.size() > kMaxHexRestoreBytes) {
        throw RangeError();
    }
    // The digits keep the stored byte order, unlike StartNumberText, which reverses it.
    return BytesToHexDigits(text);
}

int CountFieldValue(const ByteString& text) {
    // An empty field or a single space counts as 0; other text, two spaces included, goes to
    // ParseInteger.
    if (text.empty() || text == " ") {
        return 0;
    }
    return ParseInteger(text);
}

} // namespace kelmark
