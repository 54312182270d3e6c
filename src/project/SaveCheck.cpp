#include "SaveCheck.h"

#include "ArithmeticErrors.h"
#include "DataText.h"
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

// Names the field that holds a key, in the customer's words.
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
    const std::string key = foundKey ? "\"" + std::string(*foundKey) + "\"" : "a key";
    return "The texts and the serialization field form " + key +
           " where the file is split into pages; project files reserve it for their own "
           "entries. Please change Text 1 or Text 2.";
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
        const StoredTexts texts = RecoverTexts(buffer, SerialStartAddress(values),
                                               SerialByteCountOf(values[InfoKey::LEN]));
        const bool textsBack = texts.text1 == TextSectionBytes(entries, 1) &&
                               texts.text2 == TextSectionBytes(entries, 2);
        const bool startBack = StartNumberBytes(buffer, count) == SerialStartBytes(entries);
        if (textsBack && startBack) {
            return std::nullopt;
        }
    } catch (const CommandError&) {
    }
    return std::string("The entries would not read back from the file as they were entered. "
                       "Please check the texts and the serialization starting number.");
}

} // namespace kelmark
