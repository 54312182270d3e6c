#pragma once
// An order's summary on the maker's order page: each section of the
// summary's content as a table, and the memory map as a table of the device
// image by page and byte, each cell lettered and coloured by its role, with
// a legend. Every text is escaped.

#include "SummaryContent.h"

#include <string>

namespace kelmark::desk {

std::string SummaryHtml(const summary::SummaryContent& content);

} // namespace kelmark::desk
