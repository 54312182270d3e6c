#pragma once
// Texts between the page and the core: the page's strings arrive as UTF-8,
// the core holds Windows-1252 bytes.
#include "ByteStrings.h"

#include <string>
#include <string_view>

namespace kelmark {

// Each character as its Windows-1252 byte; one the code page lacks becomes
// '?', as the desktop's conversion makes it.
ByteString ToFileBytes(std::string_view utf8);

// The bytes as UTF-8, one character per byte.
std::string FromFileBytes(std::string_view bytes);

} // namespace kelmark
