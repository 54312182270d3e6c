/*
 * Builds the HTML of an order's summary by appending to one string: a card with a table for each
 * section, then the map's text, then the map itself when the content has one. The map's cells and
 * its legend take their letter and CSS class from the same role functions, so the two agree.
 * Section text, map text and role names go through Escape before they reach the page.
 */
#include "SummaryHtml.h"

#include "HtmlText.h"
#include "ImageMap.h"
#include "ProjectFile.h"

#include <algorithm>
#include <cstdio>

namespace kelmark::desk {
namespace {

// The letter a map cell shows for its role; the legend names it.
std::string_view RoleLetter(ByteRole role) {
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a role added without a letter.
    switch (role) {
    case ByteRole::Unused:
        return "\xC2\xB7"; // a middle dot: the fill
    case ByteRole::Length:
        return "L";
    case ByteRole::Directory:
        return "D";
    case ByteRole::Lead:
        return "0";
    case ByteRole::Text1:
        return "1";
    case ByteRole::Serial:
        return "S";
    case ByteRole::Text2:
        return "2";
    case ByteRole::Link:
        return "N";
    case ByteRole::Crc:
        return "C";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

std::string MapTable(const ImageMap& map) {
    constexpr std::size_t kRowBytes = 32;
    std::string html = ScrollBox("Memory map");
    html += "<table class=\"map\">\n<caption>The device "
            "image by page and byte</caption>\n<thead><tr><th scope=\"col\">Page</th>";
    for (std::size_t column = 0; column < kRowBytes; ++column) {
        html += Cat("<th scope=\"col\">", std::to_string(column), "</th>");
    }
    html += "</tr></thead>\n<tbody>\n";
    // Each pass makes one row of 32 bytes: byte 70 falls in the row that starts at 64, labelled
    // page 2.
    for (std::size_t start = 0; start < map.roles.size(); start += kRowBytes) {
        // Judged by the row's first byte; a row that begins inside the image keeps its number, and
        // its cells are marked one by one below.
        const bool past = start >= kImageBytes;
        html +=
            Cat("<tr><th scope=\"row\">",
                past ? std::string("past the image") : std::to_string(start / kRowBytes), "</th>");
        for (std::size_t offset = start; offset < start + kRowBytes; ++offset) {
            // Pads the last row to full width: with 70 roles, offsets 70 to 95 become empty cells.
            if (offset >= map.roles.size()) {
                html += "<td></td>";
                continue;
            }
            const ByteRole role = map.roles[offset];
            std::string title = Cat("byte ", std::to_string(offset), ": ", RoleName(role));
            // The roles may run longer than the bytes; such a cell has a title without a value.
            if (offset < map.bytes.size()) {
                char value[8];
                // The cast keeps a byte such as 0xC2 from being sign-extended to FFFFFFC2 where
                // char is signed. The text is then four characters and a terminator, which fits
                // the buffer.
                std::snprintf(value, sizeof value, ", %02X",
                              static_cast<unsigned char>(map.bytes[offset]));
                title += value;
            }
            if (offset >= kImageBytes) {
                title += ", past the image";
            }
            html +=
                Cat("<td class=\"role-", RoleKey(role), offset >= kImageBytes ? " overflow" : "",
                    "\" title=\"", Escape(title), "\">", RoleLetter(role), "</td>");
        }
        html += "</tr>\n";
    }
    // The div closed here is the one ScrollBox opened.
    html += "</tbody>\n</table>\n</div>\n<ul class=\"legend\" aria-label=\"What the cells' "
            "letters stand for\">\n";
    for (const ByteRole role : kLegendOrder) {
        // Roles that no cell has are left out of the legend.
        if (std::find(map.roles.begin(), map.roles.end(), role) == map.roles.end()) {
            continue;
        }
        html += Cat("<li><span class=\"swatch role-", RoleKey(role), "\">", RoleLetter(role),
                    "</span> ", Escape(RoleName(role)), "</li>\n");
    }
    if (!map.fits) {
        html += "<li><span class=\"swatch overflow\"></span> past the image: does not fit</li>\n";
    }
    html += "</ul>\n";
    return html;
}

} // namespace

std::string SummaryHtml(const summary::SummaryContent& content) {
    std::string html = "<h2>Summary</h2>\n<div class=\"sections\">\n";
    for (const summary::ContentSection& section : content.sections) {
        html += Cat("<section class=\"card\">\n<h3>", Escape(section.title),
                    "</h3>\n<table>\n<tbody>\n");
        for (const auto& [caption, value] : section.rows) {
            html += Cat("<tr><th scope=\"row\">", Escape(caption), "</th><td>", Escape(value),
                        "</td></tr>\n");
        }
        html += "</tbody>\n</table>\n</section>\n";
    }
    html += Cat("</div>\n<h2>Memory map</h2>\n<p>", Escape(content.mapText), "</p>\n");
    if (content.map) {
        html += MapTable(*content.map);
    }
    return html;
}

} // namespace kelmark::desk
