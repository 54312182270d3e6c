#pragma once
// The style sheet of the maker's pages (desk.css), served at /desk/desk.css.

#include <string_view>

namespace kelmark::desk {

extern const std::string_view kDeskStyle;

} // namespace kelmark::desk
