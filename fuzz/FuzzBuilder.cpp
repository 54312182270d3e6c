// Valid entries (every field within the wizard's limits, the data within the
// chosen size) to a project file and back through the reader: the same
// device, address, serial settings, start number, texts, file name, write
// protection and text type come out. Texts may hold any byte, keys too:
// whatever Save's read-back check lets through must read back whole, and
// it may refuse only a file with a key in its device image, or with a page
// or start key in an address field (those readers search the values too).
// Then a production run from the saved file: every unit's image equals the
// image built independently from the entries with the unit's start number,
// its file inspects ok with that number, and the first unit that does not fit is the
// one refused.

#include "CodePage.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "HugeInts.h"
#include "ImageMap.h"
#include "Inspection.h"
#include "ProductionRun.h"
#include "ProjectFile.h"
#include "ProjectReader.h"
#include "SaveCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <iterator>
#include <string>

using namespace kelmark;

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string Text(FuzzedDataProvider& input, std::size_t limit, std::string_view alphabet) {
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, limit);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += alphabet[input.ConsumeIntegralInRange<std::size_t>(0, alphabet.size() - 1)];
    }
    return text;
}

std::string SectionBytes(FuzzedDataProvider& input, int length) {
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        bytes.push_back(static_cast<char>(input.ConsumeIntegral<std::uint8_t>()));
    }
    return bytes;
}

// The page codes and the start number are searched for in the values too.
bool PageOrStartKeyInAddress(const WizardEntries& e) {
    for (const ByteString* value : {&e.companyName, &e.contact, &e.streetAddress, &e.mailStop,
                                    &e.city, &e.state, &e.zip, &e.country}) {
        for (std::string_view key : {"P0:", "P1:", "P2:", "P3:", "START#:"}) {
            if (value->find(key) != ByteString::npos) {
                return true;
            }
        }
    }
    return false;
}

// The raw bytes of a start number (its START# value) that spell a key.
bool KeyInBytes(const ByteString& bytes) {
    for (int k = 0; k < static_cast<int>(InfoKey::Count); ++k) {
        if (bytes.find(KeyText(static_cast<InfoKey>(k))) != ByteString::npos) {
            return true;
        }
    }
    return false;
}

bool KeyInDeviceImage(const ByteString& file) {
    for (int k = 0; k < static_cast<int>(InfoKey::Count); ++k) {
        if (file.find(KeyText(static_cast<InfoKey>(k))) < kImageBytes) {
            return true;
        }
    }
    return false;
}

// The start number of a unit worked out on 64-byte integers: the stored
// value plus unit - 1, in the text the start number field would hold (ASCII
// keeps the typed digit count); nothing when it needs more digits than the
// field holds.
std::optional<std::string> UnitStartNumber(const WizardEntries& e, int style, int n,
                                           std::uint64_t unit) {
    HugeInt value{};
    const ByteString stored = SerialStartBytes(e);
    std::copy(stored.begin(), stored.end(), value.begin());
    std::uint64_t add = unit - 1;
    unsigned carry = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const unsigned sum = value[i] + static_cast<unsigned>(add & 0xFF) + carry;
        value[i] = static_cast<std::uint8_t>(sum & 0xFF);
        carry = sum >> 8;
        add >>= 8;
    }
    if (style == 0) {
        for (std::size_t i = static_cast<std::size_t>(n); i < value.size(); ++i) {
            if (value[i] != 0) {
                return std::nullopt;
            }
        }
        ByteString bytes(value.begin(), value.begin() + n);
        return BytesToHexDigits(ByteString(bytes.rbegin(), bytes.rend()));
    }
    std::string digits = HugeToDecimal(value);
    if (digits.size() > static_cast<std::size_t>(style == 2 ? n : 2 * n)) {
        return std::nullopt;
    }
    if (style == 2) {
        if (digits == "0" && e.serialStartNumber.empty()) {
            digits.clear();
        }
        if (digits.size() < e.serialStartNumber.size()) {
            digits.insert(0, e.serialStartNumber.size() - digits.size(), '0');
        }
    }
    return digits;
}

constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xE9\xFC";
constexpr std::string_view kPhone = "0123456789()+-";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHex = "0123456789ABCDEFabcdef";
constexpr std::string_view kNameCharacters =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kStyles[] = {kStyleHexadecimal, kStyleDecimalBcd, kStyleDecimalAscii};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    WizardEntries e;
    e.companyName = Text(input, 40, kPrintable);
    e.contact = Text(input, 40, kPrintable);
    e.streetAddress = Text(input, 40, kPrintable);
    e.mailStop = Text(input, 10, kPrintable);
    e.city = Text(input, 30, kPrintable);
    e.state = Text(input, 10, kPrintable);
    e.zip = Text(input, 10, kPrintable);
    e.country = Text(input, 20, kPrintable);
    e.phoneAreaCode = Text(input, 10, kPhone);
    e.phoneNumber = Text(input, 10, kPhone);
    e.faxAreaCode = Text(input, 10, kPhone);
    e.faxNumber = Text(input, 10, kPhone);
    e.deviceText =
        kDevices[input.ConsumeIntegralInRange<int>(0, static_cast<int>(std::size(kDevices)) - 1)]
            .text;
    e.fileSize1024Index = input.ConsumeIntegralInRange<int>(0, 3);
    const bool specifiedName = input.ConsumeBool();
    e.defaultNameChecked = !specifiedName;
    e.specifiedNameChecked = specifiedName;
    if (specifiedName) {
        e.fileName = Text(input, 4, kNameCharacters);
        e.fileExtension = Text(input, 2, kDigits);
    }
    e.writeProtect = input.ConsumeBool();
    const int n = input.ConsumeIntegralInRange<int>(2, 24);
    e.serialByteCount = std::to_string(n);
    const int style = input.ConsumeIntegralInRange<int>(0, 2);
    e.countStyle = kStyles[style];
    e.serialStartNumber = Text(input, style == 2 ? n : 2 * n, style == 0 ? kHex : kDigits);
    e.textType = input.ConsumeBool() ? kTextTypeCharacters : kTextTypeHexadecimal;
    int room = MaxFileBytes(e) - n;
    const int first = input.ConsumeIntegralInRange<int>(0, room);
    const int second = input.ConsumeIntegralInRange<int>(0, room - first);
    const std::string text1 = SectionBytes(input, first);
    const std::string text2 = SectionBytes(input, second);
    if (e.textType == kTextTypeCharacters) {
        e.charText1 = text1;
        e.charText2 = text2;
    } else {
        e.hexText1 = BytesToHexDigits(text1);
        e.hexText2 = BytesToHexDigits(text2);
    }

    WizardEntries saved = e;
    const ByteString file = BuildProjectFile(saved, {2026, 12, 15, 10, 0, 0});
    Require(file.size() % 32 == 0 && file.size() < kMaxBytesRead);

    // The Save page's map shows these bytes: texts, serial field and fill
    // where its roles say.
    const ImageMap map = MapImage(e, {2026, 12, 15, 10, 0, 0});
    Require(map.fits && map.file == file && map.roles.size() == kImageBytes);
    auto bytesOf = [&](ByteRole role) {
        ByteString bytes;
        for (std::size_t i = 0; i < kImageBytes; ++i) {
            if (map.roles[i] == role) {
                bytes.push_back(file[i]);
            }
        }
        return bytes;
    };
    Require(bytesOf(ByteRole::Text1) == text1 && bytesOf(ByteRole::Text2) == text2);
    Require(bytesOf(ByteRole::Serial) == SerialField(e));
    Require(bytesOf(ByteRole::Lead) == ByteString(4, '\0'));
    const ByteString unused = bytesOf(ByteRole::Unused);
    Require(unused == ByteString(unused.size(), '\xFF'));
    // Save writes only what reads back, and refuses only for a key that
    // stands in the device image or where a reader searches the values.
    if (ReadBackProblem(file, saved)) {
        Require(KeyInDeviceImage(file) || PageOrStartKeyInAddress(e));
        return 0;
    }

    // The maker's inspector finds the file whole and the same order in it.
    inspect::Input received;
    received.name = "order";
    received.read = true;
    received.bytes = file;
    received.size = file.size();
    const inspect::Report report = inspect::Inspect(received);
    Require(report["verdict"] == inspect::kOk);
    const inspect::Report& order = report["order"];
    Require(order["company_name"] == Windows1252ToUtf8(e.companyName));
    Require(order["serial"]["byte_count"] == n);
    if (!text1.empty() || !text2.empty()) {
        Require(order["text"]["type"] == e.textType);
        const bool characters = e.textType == kTextTypeCharacters;
        auto shown = [&](const std::string& bytes) -> inspect::Report {
            if (bytes.empty()) {
                return nullptr;
            }
            return characters ? Windows1252ToUtf8(bytes) : BytesToHexDigits(bytes);
        };
        Require(order["text"]["text1"] == shown(text1) && order["text"]["text2"] == shown(text2));
    }

    // The production run: units K to K + N - 1, N up to 20.
    const units::ProductionRun run(received);
    const std::uint64_t count = input.ConsumeIntegralInRange<std::uint64_t>(1, 20);
    const std::uint64_t firstUnit =
        input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint64_t>(1, 1000)
                            : input.ConsumeIntegralInRange<std::uint64_t>(1, UINT64_MAX - 20);
    std::optional<std::uint64_t> firstUnfit;
    for (std::uint64_t unit = firstUnit; unit < firstUnit + count; ++unit) {
        const std::optional<std::string> start = UnitStartNumber(e, style, n, unit);
        if (!start) {
            firstUnfit = firstUnfit ? firstUnfit : unit;
            Require(!run.Fits(unit));
            continue;
        }
        Require(run.Fits(unit));
        WizardEntries unitEntries = saved;
        unitEntries.serialStartNumber = *start;
        const ByteString expected = BuildProjectFile(unitEntries, {2026, 12, 15, 10, 0, 0});
        const units::Unit built = run.BuildUnit(unit);
        // The image; the info packet differs where opening the order does
        // not restore an entry (a text type without texts).
        Require(built.Image() == std::string_view(expected).substr(0, kImageBytes));
        Require(StartNumberBytes(ReadBuffer(built.file), n) == SerialStartBytes(unitEntries));
        if (ReadBackProblem(built.file, run.UnitEntries(unit))) {
            // The unit's serial bytes spell a key: the image is right for
            // the device, only its file does not read back.
            Require(KeyInDeviceImage(built.file) || KeyInBytes(SerialStartBytes(unitEntries)));
            continue;
        }
        received.bytes = built.file;
        received.size = built.file.size();
        const inspect::Report unitReport = inspect::Inspect(received);
        Require(unitReport["verdict"] == inspect::kOk);
        // "Decimal (ASCII)" reads back as the digits the unit's field holds,
        // leading zeros kept; the other styles as the value.
        const ByteString value = StartNumberText(SerialStartBytes(unitEntries), style != 0);
        Require(unitReport["order"]["serial"]["start_number"] ==
                (style == 2 && !start->empty() ? *start : value));
    }
    const auto overflow = run.FirstOverflow(firstUnit, count);
    Require(overflow.has_value() == firstUnfit.has_value());
    Require(!overflow || overflow->unit == *firstUnfit);

    const ReadBuffer buffer(file);
    Require(LooksLikeProjectFile(buffer));
    Require(HasDirectoryMarker(buffer) == HasDirectory(e));
    const ScannedValues values = ScanKeys(buffer, static_cast<int>(file.size()));
    Require(values[InfoKey::CN] == e.companyName && values[InfoKey::CT] == e.contact);
    Require(values[InfoKey::AD] == e.streetAddress && values[InfoKey::MS] == e.mailStop);
    Require(values[InfoKey::CI] == e.city && values[InfoKey::ST] == e.state);
    Require(values[InfoKey::ZI] == e.zip && values[InfoKey::CO] == e.country);
    const PhoneParts phone = SplitPhoneNumber(values[InfoKey::PH]);
    Require(phone.areaCode == e.phoneAreaCode && phone.number == e.phoneNumber);
    const PhoneParts fax = SplitPhoneNumber(values[InfoKey::FX]);
    Require(fax.areaCode == e.faxAreaCode && fax.number == e.faxNumber);
    Require(SerialByteCountOf(values[InfoKey::LEN]) == n);
    Require(values[InfoKey::CNT] == (style == 0 ? "HEX" : "DEC"));
    Require(values[InfoKey::COD] == (style == 2 ? "ASC" : "BIN"));
    Require(DeviceRowFor(values[InfoKey::DV]).row >= 0);

    const int address = SerialStartAddress(values);
    const StoredTexts texts = RecoverTexts(buffer, address, n);
    Require(texts.text1 == text1 && texts.text2 == text2);
    const ByteString start = StartNumberBytes(buffer, n);
    Require(start == SerialStartBytes(e));
    const auto codes = StoredPageCodes(buffer);
    const char type = e.textType == kTextTypeHexadecimal ? 'H' : 'C';
    if (HasDirectory(e)) {
        const DirectoryEntry entry = ReadDirectoryPage(buffer);
        // The name Save wrote (the default one for an empty specified name).
        const ByteString name = specifiedName && !e.fileName.empty() ? e.fileName : "IDNR";
        const ByteString extension =
            specifiedName && !e.fileName.empty() && !e.fileExtension.empty()
                ? std::to_string(std::stoi(e.fileExtension))
                : "0";
        Require(entry.name == name && entry.extensionText == extension);
        Require(entry.isDefaultName == (name == "IDNR" && extension == "0"));
        Require(entry.pageCount == ImageSize(e) / 32);
        Require(codes[0].substr(0, 2) == (e.writeProtect ? "P " : "Y "));
        Require(codes[1].substr(0, 2) == ByteString{'P', type});
    } else {
        Require(codes[0].substr(0, 2) == ByteString{'P', type});
    }
    return 0;
}
