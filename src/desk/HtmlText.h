#pragma once
// The maker's pages as HTML text: the one escaping every shown text goes
// through, and the frame each page stands in.

#include <string>
#include <string_view>

namespace kelmark::desk {

// Texts and HTML put together, in order.
template <typename... Parts> std::string Cat(const Parts&... parts) {
    std::string text;
    ((text += parts), ...);
    return text;
}

// Text as HTML: & < > " ' as entities, so it reads as typed in an element
// and in a quoted attribute alike. Control characters other than tab and
// line breaks (which a file's text may hold) become U+FFFD.
std::string Escape(std::string_view text);

// What the frame of a page shows of the maker signed in; empty for the
// sign-in page.
struct SignedInAs {
    std::string maker;
    std::string csrfToken;
};

// A whole page: doctype, language, title ("TITLE – Kelmark order desk"),
// the style sheet, a header with the desk's name (and the maker's name and
// the sign-out button when signed in), and main holding `body`, which is
// HTML already. The title is escaped here.
std::string PageFrame(std::string_view title, const SignedInAs* maker, std::string_view body);

// The box a wide table scrolls in on a narrow screen (its end is "</div>");
// the keyboard reaches it, so that it scrolls without a mouse too.
std::string ScrollBox(std::string_view name);

// The hidden field every POST form of a signed-in page carries.
std::string CsrfField(std::string_view token);

} // namespace kelmark::desk
