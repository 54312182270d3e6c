/*
 * Turns plain text into HTML text and builds the parts that the maker's pages have in common.
 * Escape is the one place where characters are replaced; CsrfField, PageFrame and ScrollBox pass
 * their texts through it and set the result between fixed markup. PageFrame's body is the
 * exception: it goes in as it stands, so whatever builds it must have escaped the texts it holds.
 */
#include "HtmlText.h"

namespace kelmark::desk {

std::string Escape(std::string_view text) {
    std::string html;
    // An eighth more leaves room for a few entities; a text with many of them only makes the
    // string grow again.
    html.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '\'':
            html += "&#39;";
            break;
        case '\t':
        case '\n':
        case '\r':
            html += c;
            break;
        default:
            // The cast matters where char is signed: the bytes of a UTF-8 character from 0x80 up
            // would be negative there, so below 0x20, and would each be replaced.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                html += "\xEF\xBF\xBD";
            } else {
                html += c;
            }
        }
    }
    return html;
}

std::string CsrfField(std::string_view token) {
    std::string html = R"(<input type="hidden" name="csrf" value=")";
    html += Escape(token);
    html += R"(">)";
    return html;
}

std::string PageFrame(std::string_view title, const SignedInAs* maker, std::string_view body) {
    std::string html = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<meta name=\"color-scheme\" content=\"light dark\">\n<title>";
    html += Escape(title);
    html += " \xE2\x80\x93 Kelmark order desk</title>\n"
            "<link rel=\"stylesheet\" href=\"/desk/desk.css\">\n</head>\n<body>\n"
            "<a class=\"skip\" href=\"#main\">Skip to the content</a>\n"
            "<header class=\"bar\">\n<p class=\"desk-name\">Kelmark order desk</p>\n";
    // Without a maker there is no session token, so the sign-out form that needs one is left out
    // with the links.
    if (maker) {
        html += "<nav aria-label=\"Desk\"><ul><li><a href=\"/desk/\">Orders</a></li></ul></nav>\n"
                "<div class=\"who\"><span>Signed in as <strong>";
        html += Escape(maker->maker);
        html += "</strong></span>\n<form method=\"post\" action=\"/desk/sign-out\">";
        html += CsrfField(maker->csrfToken);
        html += "<button type=\"submit\">Sign out</button></form></div>\n";
    }
    html += "</header>\n<main id=\"main\">\n";
    html += body;
    html += "</main>\n</body>\n</html>\n";
    return html;
}

std::string ScrollBox(std::string_view name) {
    return Cat("<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"", Escape(name),
               "\">\n");
}

} // namespace kelmark::desk
