#include "CheckCode.h"

#include "Digests.h"
#include "ProjectFile.h"
#include "Records.h"

namespace kelmark {

namespace {

// Reads the settings lines from the info packet's data: each key in turn,
// then its value to the line's end, or the fixed count of raw bytes the
// key's value holds (SESTA 2, LEN 1, START# as many as LEN says) and the
// line's end. Returns the length of the ten lines, or none.
std::optional<std::size_t> SettingsLinesLength(std::string_view data) {
    std::size_t at = 0;
    auto key = [&](std::string_view name) {
        if (data.substr(at, name.size()) != name) {
            return false;
        }
        at += name.size();
        return true;
    };
    auto toLineEnd = [&] {
        const std::size_t end = data.find(kLineEnd, at);
        if (end == std::string_view::npos) {
            return false;
        }
        at = end + 1;
        return true;
    };
    auto rawBytes = [&](std::size_t count) {
        if (at + count >= data.size() || data[at + count] != kLineEnd) {
            return false;
        }
        at += count + 1;
        return true;
    };
    for (std::string_view name : {"DV:", "P0:", "P1:", "P2:", "P3:"}) {
        if (!key(name) || !toLineEnd()) {
            return std::nullopt;
        }
    }
    if (!key("SESTA:") || !rawBytes(2) || !key("LEN:") || at >= data.size()) {
        return std::nullopt;
    }
    const auto serialBytes = static_cast<unsigned char>(data[at]);
    if (!rawBytes(1)) {
        return std::nullopt;
    }
    for (std::string_view name : {"CNT:", "COD:"}) {
        if (!key(name) || !toLineEnd()) {
            return std::nullopt;
        }
    }
    if (!key("START#:") || !rawBytes(serialBytes)) {
        return std::nullopt;
    }
    return at;
}

} // namespace

std::optional<ByteString> CheckCodeInput(std::string_view file) {
    if (file.size() < kImageBytes + 2) {
        return std::nullopt;
    }
    const bool twoLengthBytes = static_cast<unsigned char>(file[kImageBytes]) == 0xFF;
    const std::string_view data = file.substr(kImageBytes + (twoLengthBytes ? 2 : 1));
    const std::optional<std::size_t> length = SettingsLinesLength(data);
    if (!length) {
        return std::nullopt;
    }
    return ByteString(file.substr(0, kImageBytes)) + ByteString(data.substr(0, *length));
}

std::string CheckCodeOf(std::string_view input) {
    const Sha256Digest digest = Sha256(input);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        bits = bits << 8 | digest[i];
    }
    std::string code;
    for (int symbol = 7; symbol >= 0; --symbol) {
        code += kCrockfordAlphabet[(bits >> (5 * symbol)) & 0x1F];
        if (symbol == 4) {
            code += '-';
        }
    }
    return code;
}

std::optional<std::string> FileCheckCode(std::string_view file) {
    const std::optional<ByteString> input = CheckCodeInput(file);
    if (!input) {
        return std::nullopt;
    }
    return CheckCodeOf(*input);
}

std::string EntriesCheckCode(WizardEntries entries) {
    // Any moment will do: the date stamp is not part of the code.
    const ByteString file = BuildProjectFile(entries, StampTime{});
    return FileCheckCode(file).value();
}

} // namespace kelmark
