#pragma once
// The mail that carries a saved order to the maker: its subject and its
// plain-text body, the same from every front end. Texts are UTF-8; the
// entries' bytes are read as Windows-1252.
#include "WizardEntries.h"

#include <string>
#include <string_view>

namespace kelmark {

// "Kelmark order " and the company name without its surrounding blanks, or
// the file's name where the company is blank.
std::string OrderMailSubject(const WizardEntries& entries, std::string_view fileNameUtf8);

// Who orders, what, and the file: one "Caption: value" line each ("-" for
// an empty value), after a line asking to find the attached file.
std::string OrderMailBody(const WizardEntries& entries, std::string_view fileNameUtf8);

} // namespace kelmark
