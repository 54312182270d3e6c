#pragma once
// Before a file is written, Save reads the built bytes back with the same
// readers Open uses. A text or start number that holds one of the file's
// own keys ("ST:", "CO:", "START#:", ...) would be taken for that key when
// the file is opened, by this program and by the maker alike; such a file
// is not written.

#include "WizardEntries.h"

#include <optional>
#include <string>

namespace kelmark {

// Why the file built from entries would not read back as those entries, in
// words for the customer, naming the field and the characters; nothing when
// it reads back whole: every key at its own line of the info packet and
// nowhere else, the texts and the start number as entered.
std::optional<std::string> ReadBackProblem(const ByteString& file, const WizardEntries& entries);

} // namespace kelmark
