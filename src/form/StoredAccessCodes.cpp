/*
 * Parses three stored texts once, at construction, and compares each typed code with all three
 * hashes. One text that is missing or does not parse makes every later Check answer unreadable.
 */
#include "StoredAccessCodes.h"

namespace kelmark::form {

StoredAccessCodes::StoredAccessCodes(const std::array<std::optional<std::string>, 3>& stored,
                                     std::string unreadableReason)
    : reason_(std::move(unreadableReason)) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::optional<AccessHash> hash =
            stored[i] ? ParseAccessHash(*stored[i]) : std::nullopt;
        // The later hashes_ stay unset after this return, so Check must test readable_ before it
        // compares.
        if (!hash) {
            readable_ = false;
            return;
        }
        hashes_[i] = *hash;
    }
}

AccessCodeAnswer StoredAccessCodes::Check(std::string_view typedUtf8) const {
    AccessCodeAnswer answer;
    if (!readable_) {
        answer.readable = false;
        answer.reason = reason_;
        return answer;
    }
    constexpr DeviceList kLists[] = {DeviceList::A, DeviceList::B, DeviceList::C};
    // The loop goes on after a match: one code stored for two lists grants both.
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        if (AccessCodeMatches(hashes_[i], typedUtf8)) {
            answer.granted.push_back(kLists[i]);
        }
    }
    return answer;
}

} // namespace kelmark::form
