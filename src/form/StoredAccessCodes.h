#pragma once
// The access codes A, B and C as the settings keep them: stored hashes (see
// AccessHashes.h). The window's settings and the page's settings file alike
// hand their three stored texts to this check.

#include "AccessHashes.h"
#include "WizardForm.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelmark::form {

class StoredAccessCodes final : public AccessCodeCheck {
public:
    // The stored hashes of codes A, B and C. When one is missing or is no
    // hash of this program's, no code is accepted and every answer is
    // unreadable, with unreadableReason.
    StoredAccessCodes(const std::array<std::optional<std::string>, 3>& stored,
                      std::string unreadableReason);

    bool Readable() const { return readable_; }
    // The device lists A, B, C whose code the typed text is, in that order.
    AccessCodeAnswer Check(std::string_view typedUtf8) const override;

private:
    std::array<AccessHash, 3> hashes_;
    bool readable_ = true;
    std::string reason_;
};

} // namespace kelmark::form
