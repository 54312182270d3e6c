/*
 * Decides which offered characters a field takes and explains the ones it leaves out. Accepts
 * judges a single code point, and Insertable, LeftOutNotice and Keeps all build on it, so the
 * inserted text and the notice follow the same rule. Characters are filtered first and the limit
 * is applied to what remains, so a refused character uses up no room. The start number's rule is
 * looked up from the selected counting style on each call.
 */
#include "FieldInput.h"

#include "DataText.h"
#include "FormText.h"

#include <algorithm>
#include <vector>

namespace kelmark::form {

namespace {
// Text in double quotes. Appended piece by piece: g++ 12 at -O3 takes the
// temporaries of a chain of + for overlapping copies (a false -Wrestrict).
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// How a notice names a character: printable ones in quotes, the rest by
// what they are.
std::string CharacterName(char32_t c) {
    switch (c) {
    case U' ':
        return "space";
    case U'\t':
        return "tab";
    // Carriage return and line feed share one name, so a pasted Windows line ending appears once
    // in the notice after duplicates are dropped.
    case U'\n':
    case U'\r':
    case U'\u2028':
    case U'\u2029':
        return "line break";
    default:
        break;
    }
    // Covers the codes below 0x20 and from 0x7F to 0x9F, which have no visible form to quote. Tab
    // and the line breaks have already returned above.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        return "control character";
    }
    if (c == 0xA0) {
        return "no-break space";
    }
    return Quoted(Utf8(std::u32string(1, c)));
}

// Why a field refuses a character its set lacks.
std::string RefusalReason(Control c, std::string_view countStyle, bool several) {
    switch (c) {
    case Control::PhoneAreaCode:
    case Control::PhoneNumber:
    case Control::FaxAreaCode:
    case Control::FaxNumber:
        return "it takes digits, (, ), + and - only";
    case Control::FileName:
        return "it takes letters A to Z and digits only";
    case Control::FileExtension:
        return "it takes digits only";
    case Control::Text1Hex:
    case Control::Text2Hex:
        return "it takes hex digits 0 to 9 and A to F only";
    case Control::StartNumber:
        if (countStyle == kStyleHexadecimal) {
            return "Hexadecimal takes hex digits 0 to 9 and A to F only";
        }
        if (IsDecimalStyle(countStyle)) {
            return std::string(countStyle) + " takes digits only";
        }
        // A style that is neither hexadecimal nor decimal gets the general reason below.
        break;
    default:
        break;
    }
    return several ? "a project file cannot hold them" : "a project file cannot hold it";
}
} // namespace

std::string LeftOutNotice(const ControlStore& controls, Control c, std::string_view offeredUtf8,
                          int lengthAfterRemovingSelection) {
    // A secret gets no notice at all, because the notice would spell out characters of it.
    if (InfoOf(c).kind == ControlKind::SecretEdit || !IsTextControl(c)) {
        return {};
    }
    std::vector<std::string> refused;
    std::u32string accepted;
    for (char32_t ch : CodePoints(offeredUtf8)) {
        if (Accepts(controls, c, ch)) {
            accepted.push_back(ch);
            continue;
        }
        std::string name = CharacterName(ch);
        // Compares names rather than code points, so different control characters are reported as
        // one entry.
        if (std::find(refused.begin(), refused.end(), name) == refused.end()) {
            refused.push_back(std::move(name));
        }
    }
    // With a limit of 10 and 8 characters left, room is 2, so five accepted characters give an
    // overflow of the last three. The clamp to 0 covers a field already longer than its limit,
    // where everything accepted overflows.
    const int room = std::max(0, controls.State(c).limit - lengthAfterRemovingSelection);
    const std::u32string overflow = static_cast<int>(accepted.size()) > room
                                        ? accepted.substr(static_cast<std::size_t>(room))
                                        : std::u32string();
    const std::string field(SpokenOf(c));
    std::string notice;
    if (!refused.empty()) {
        constexpr std::size_t kNamed = 8;
        // Eleven different refused names become the first eight plus "3 more". The count must be
        // taken before resize cuts the list.
        const std::size_t more = refused.size() > kNamed ? refused.size() - kNamed : 0;
        if (more > 0) {
            refused.resize(kNamed);
            refused.push_back(std::to_string(more) + " more");
        }
        notice += JoinedNames(refused);
        notice += " left out of ";
        notice += field;
        notice += ": ";
        notice +=
            RefusalReason(c, controls.SelectedItem(Control::CountingStyle), refused.size() > 1);
        notice += ".";
    }
    if (!overflow.empty()) {
        if (!notice.empty()) {
            notice += ' ';
        }
        constexpr std::size_t kQuoted = 24;
        // An overflow of 30 characters is given as its count and its first 24 characters with an
        // ellipsis, while 24 or fewer are quoted whole.
        if (overflow.size() <= kQuoted) {
            notice += Quoted(Utf8(overflow));
        } else {
            notice += std::to_string(overflow.size());
            notice += " characters (";
            notice += Quoted(Utf8(overflow.substr(0, kQuoted)) + "…");
            notice += ")";
        }
        notice += " left out of ";
        notice += field;
        // The text fields blame the file size instead of naming a number, and a limit of 0 gets
        // its own wording to avoid "0 characters at most".
        if (IsTextField(c)) {
            notice += ": the file size has no more room.";
        } else if (controls.State(c).limit <= 0) {
            notice += ": it has no room.";
        } else {
            notice +=
                ": it holds " + std::to_string(controls.State(c).limit) + " characters at most.";
        }
    }
    return notice;
}

// Names a group of keys, not the exact set. FileName falls under Text here although Accepts
// narrows it further, so a character still has to pass Accepts.
FieldKeys KeysOf(const ControlStore& controls, Control c) {
    switch (c) {
    case Control::PhoneAreaCode:
    case Control::PhoneNumber:
    case Control::FaxAreaCode:
    case Control::FaxNumber:
        return FieldKeys::Phone;
    case Control::FileExtension:
        return FieldKeys::Digits;
    case Control::Text1Hex:
    case Control::Text2Hex:
        return FieldKeys::HexDigits;
    case Control::StartNumber: {
        const std::string_view style = controls.SelectedItem(Control::CountingStyle);
        if (style == kStyleHexadecimal) {
            return FieldKeys::HexDigits;
        }
        return IsDecimalStyle(style) ? FieldKeys::Digits : FieldKeys::Text;
    }
    default:
        return FieldKeys::Text;
    }
}

bool Accepts(const ControlStore& controls, Control c, char32_t ch) {
    switch (c) {
    case Control::PhoneAreaCode:
    case Control::PhoneNumber:
    case Control::FaxAreaCode:
    case Control::FaxNumber:
        return IsPhoneCharacter(ch);
    case Control::FileName:
        return IsNameCharacter(ch);
    case Control::FileExtension:
        return IsDigit(ch);
    case Control::Text1Hex:
    case Control::Text2Hex:
        return IsHexDigit(ch);
    case Control::StartNumber:
        return IsStartNumberCharacter(ch, controls.SelectedItem(Control::CountingStyle));
    case Control::Text1Characters:
    case Control::Text2Characters:
    case Control::SerialByteCount:
        return IsStorableCharacter(ch);
    case Control::AccessCode:
        // Takes characters beyond Windows-1252 too, since this field's bytes are its UTF-8 text.
        return ch >= 0x20 && ch != 0x7F;
    default:
        break;
    }
    // Controls not listed above take characters only if they are on the address page; elsewhere
    // everything is refused.
    return InfoOf(c).page == kAddressPage ? IsAddressCharacter(ch) : false;
}

std::string Insertable(const ControlStore& controls, Control field, std::string_view offeredUtf8,
                       int lengthAfterRemovingSelection) {
    std::u32string accepted;
    for (char32_t c : CodePoints(offeredUtf8)) {
        if (Accepts(controls, field, c)) {
            accepted.push_back(c);
        }
    }
    const int room = controls.State(field).limit - lengthAfterRemovingSelection;
    // Needed before the cast below: a negative room would become a huge unsigned length and let
    // the whole text through.
    if (room <= 0) {
        return {};
    }
    return Utf8(accepted.substr(0, static_cast<std::size_t>(room)));
}

bool Keeps(const ControlStore& controls, Control field, std::string_view utf8) {
    const std::u32string points = CodePoints(utf8);
    if (!std::all_of(points.begin(), points.end(),
                     [&](char32_t c) { return Accepts(controls, field, c); })) {
        return false;
    }
    const ControlState& s = controls.State(field);
    // The present length counts as well as the limit, because a limit may have dropped below the
    // text already held. With a limit of 5 and 8 characters present, a text of 8 passes and one of
    // 9 does not.
    return static_cast<int>(points.size()) <= std::max(s.limit, CharacterCount(s.text));
}

bool IsDeletion(std::u32string_view before, std::u32string_view after) {
    // Keeps the index into before within bounds, and the subtraction in the last line from
    // wrapping.
    if (after.size() > before.size()) {
        return false;
    }
    std::size_t prefix = 0;
    while (prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    const std::size_t rest = after.size() - prefix;
    // After the common start, the rest of after must be the end of before. For "abcd" and "ad" the
    // prefix is 1 and the rest is 1, and "d" matches "d". Equal texts also pass, as a run of no
    // characters.
    return before.substr(before.size() - rest) == after.substr(prefix);
}

} // namespace kelmark::form
