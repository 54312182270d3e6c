#include "SaveCheck.h"

#include "ArithmeticErrors.h"
#include "DataPages.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "ProjectReader.h"

#include <algorithm>

namespace kelmark {

namespace {

constexpr long kInfoPacketOffset = 128;

// The keys in the order the info packet holds them.
constexpr InfoKey kWrittenOrder[] = {InfoKey::DV,  InfoKey::P0,    InfoKey::P1,  InfoKey::P2,
                                     InfoKey::P3,  InfoKey::SESTA, InfoKey::LEN, InfoKey::CNT,
                                     InfoKey::COD, InfoKey::START, InfoKey::CN,  InfoKey::CT,
                                     InfoKey::AD,  InfoKey::MS,    InfoKey::CI,  InfoKey::ST,
                                     InfoKey::ZI,  InfoKey::CO,    InfoKey::PH,  InfoKey::FX};

// Each key once, in the written order, inside the info packet: every key
// stands at its own line, since the scan steps over the values it reads.
bool KeysStandAtTheirLines(const std::vector<KeyHit>& hits) {
    if (hits.size() != std::size(kWrittenOrder)) {
        return false;
    }
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (hits[i].key != kWrittenOrder[i] || hits[i].offset <= kInfoPacketOffset) {
            return false;
        }
    }
    return true;
}

// The longest key that starts earliest in bytes, if any.
std::optional<std::string_view> FirstKeyIn(const ByteString& bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::optional<std::string_view> found;
        for (InfoKey key : kWrittenOrder) {
            const std::string_view text = KeyText(key);
            if (bytes.compare(at, text.size(), text) == 0 &&
                (!found || text.size() > found->size())) {
                found = text;
            }
        }
        if (found) {
            return found;
        }
    }
    return std::nullopt;
}

std::string Reserved(std::string_view key) {
    return "\"" + std::string(key) + "\", which project files reserve for their own entries.";
}

// Names the field that holds a key, in the customer's words: the texts and
// the serial field first (there any key is read as a key), then the address
// fields (whose values the page codes and the start number are also
// searched in).
std::string KeyProblem(const WizardEntries& entries, std::optional<std::string_view> foundKey) {
    const ByteString text1 = TextSectionBytes(entries, 1);
    const ByteString text2 = TextSectionBytes(entries, 2);
    const ByteString serial = SerialField(entries);
    if (const auto key = FirstKeyIn(text1)) {
        return "Text 1 contains " + Reserved(*key) + " Please change Text 1.";
    }
    if (const auto key = FirstKeyIn(text2)) {
        return "Text 2 contains " + Reserved(*key) + " Please change Text 2.";
    }
    if (const auto key = FirstKeyIn(serial)) {
        return "The serialization starting number is stored as bytes that read " + Reserved(*key) +
               " Please change the starting number.";
    }
    if (const auto key = FirstKeyIn(text1 + serial + text2)) {
        return "Text 1, the serialization field and Text 2 together form " + Reserved(*key) +
               " Please change Text 1 or Text 2.";
    }
    const std::pair<const char*, const ByteString*> addressFields[] = {
        {"Company Name", &entries.companyName},
        {"Contact", &entries.contact},
        {"Street Address", &entries.streetAddress},
        {"Mail Stop", &entries.mailStop},
        {"City", &entries.city},
        {"State", &entries.state},
        {"ZIP", &entries.zip},
        {"Country", &entries.country}};
    for (const auto& [name, value] : addressFields) {
        if (const auto key = FirstKeyIn(*value)) {
            return std::string(name) + " contains " + Reserved(*key) + " Please change " + name +
                   ".";
        }
    }
    const std::string key = foundKey ? "\"" + std::string(*foundKey) + "\"" : "a key";
    return "The texts and the serialization field form " + key +
           " where the file is split into pages; project files reserve it for their own "
           "entries. Please change Text 1 or Text 2.";
}

// The page codes as the restore reads them (the first up to the next key,
// the others three bytes each) against those written.
bool PageCodesReadBack(const ReadBuffer& buffer, const WizardEntries& entries) {
    const auto stored = StoredPageCodes(buffer);
    const auto written = PageCodes(entries, ImageSize(entries));
    for (std::size_t page = 0; page < written.size(); ++page) {
        if (stored[page] != written[page] + '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> ReadBackProblem(const ByteString& file, const WizardEntries& entries) {
    const ReadBuffer buffer(file);
    const int bytesRead = static_cast<int>(std::min(file.size(), kMaxBytesRead));
    std::vector<KeyHit> hits;
    ScannedValues values;
    try {
        values = ScanKeys(buffer, bytesRead, &hits);
    } catch (const CommandError&) {
        return KeyProblem(entries,
                          hits.empty() ? std::nullopt : std::optional(KeyText(hits.back().key)));
    }
    if (!KeysStandAtTheirLines(hits)) {
        std::optional<std::string_view> stray;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (i >= std::size(kWrittenOrder) || hits[i].key != kWrittenOrder[i] ||
                hits[i].offset <= kInfoPacketOffset) {
                stray = KeyText(hits[i].key);
                break;
            }
        }
        return KeyProblem(entries, stray);
    }
    const int count = ParseInteger(entries.serialByteCount);
    if (static_cast<int>(SerialField(entries).size()) != count) {
        return std::string("The serialization starting number needs more bytes than the "
                           "Number of Bytes for Serialization gives it. Please change the "
                           "starting number or the number of bytes.");
    }
    try {
        // The other readers search the whole file, values included.
        if (!PageCodesReadBack(buffer, entries)) {
            return KeyProblem(entries, std::nullopt);
        }
        if (StartNumberBytes(buffer, count) != SerialStartBytes(entries)) {
            return KeyProblem(entries, KeyText(InfoKey::START));
        }
        const StoredTexts texts = RecoverTexts(buffer, SerialStartAddress(values),
                                               SerialByteCountOf(values[InfoKey::LEN]));
        if (texts.text1 == TextSectionBytes(entries, 1) &&
            texts.text2 == TextSectionBytes(entries, 2)) {
            return std::nullopt;
        }
    } catch (const CommandError&) {
        return KeyProblem(entries, std::nullopt);
    }
    return std::string("The entries would not read back from the file as they were entered. "
                       "Please check the texts and the serialization starting number.");
}

} // namespace kelmark
