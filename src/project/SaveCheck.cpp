#include "SaveCheck.h"

#include "CommandErrors.h"
#include "DataPages.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "ProjectReader.h"

#include <algorithm>

namespace kelmark {

namespace {

constexpr long kInfoPacketOffset = 128;

constexpr auto kKeyCount = static_cast<std::size_t>(InfoKey::Count);

// The first key the scan found out of place, if any. The info packet holds
// its keys in the order of InfoKey, and the scan steps over the values it
// reads, so in a sound file it finds each key once, in that order, inside
// the info packet. sound is false also when a key was never found.
struct HitCheck {
    bool sound = true;
    std::optional<std::string_view> stray;
};
HitCheck CheckHits(const std::vector<KeyHit>& hits) {
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i >= kKeyCount || hits[i].key != static_cast<InfoKey>(i) ||
            hits[i].offset <= kInfoPacketOffset) {
            return {false, KeyText(hits[i].key)};
        }
    }
    return {hits.size() == kKeyCount, std::nullopt};
}

// The longest key that starts earliest in bytes, if any.
std::optional<std::string_view> FirstKeyIn(const ByteString& bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::optional<std::string_view> found;
        for (std::size_t k = 0; k < kKeyCount; ++k) {
            const std::string_view text = KeyText(static_cast<InfoKey>(k));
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

// The parts joined into one text (joined by append, where g++ 12 at -O3
// warns of a false overlap in chains of +).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

std::string Reserved(std::string_view key) {
    return Joined({"\"", key, "\", which project files reserve for their own entries."});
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
            return Joined({name, " contains ", Reserved(*key), " Please change ", name, "."});
        }
    }
    const std::string key = foundKey ? Joined({"\"", *foundKey, "\""}) : "a key";
    return Joined({"The texts and the serialization field form ", key,
                   " where the file is split into pages; project files reserve it for their own "
                   "entries. Please change Text 1 or Text 2."});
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
    if (const HitCheck check = CheckHits(hits); !check.sound) {
        return KeyProblem(entries, check.stray);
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
