/*
 * Composes the subject and body of the mail that goes with a project file, converting the entries
 * from Windows-1252 to UTF-8 on the way.
 */
#include "OrderMail.h"

#include "CodePage.h"

namespace kelmark {

namespace {

// The code page's blanks: ASCII white space and the no-break space.
bool IsBlankByte(char byte) {
    // Where char is signed, 0xA0 would be negative and never match, hence the unsigned value.
    const auto b = static_cast<unsigned char>(byte);
    return b == ' ' || (b >= 0x09 && b <= 0x0D) || b == 0xA0;
}

// The result is a view into the caller's bytes and must not outlive them. A text of blanks alone
// comes back empty.
std::string_view Trimmed(std::string_view bytes) {
    while (!bytes.empty() && IsBlankByte(bytes.front())) {
        bytes.remove_prefix(1);
    }
    while (!bytes.empty() && IsBlankByte(bytes.back())) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

std::string Line(std::string_view caption, const std::string& value) {
    // Only an empty value becomes a dash; blanks are printed as they are, since the body does not
    // trim.
    return std::string(caption) + ": " + (value.empty() ? std::string("-") : value) + "\n";
}

} // namespace

std::string OrderMailSubject(const WizardEntries& entries, std::string_view fileNameUtf8) {
    const std::string_view company = Trimmed(entries.companyName);
    return "Kelmark order " +
           (company.empty() ? std::string(fileNameUtf8) : Windows1252ToUtf8(company));
}

std::string OrderMailBody(const WizardEntries& entries, std::string_view fileNameUtf8) {
    // The fixed words keep this text from being empty, so its line never shows the dash, even when
    // all three entries are empty.
    const std::string serial = Windows1252ToUtf8(entries.serialByteCount) + " bytes, " +
                               Windows1252ToUtf8(entries.countStyle) + ", starting at " +
                               Windows1252ToUtf8(entries.serialStartNumber);
    return "Please find the attached Kelmark project file.\n\n" +
           Line("Company", Windows1252ToUtf8(entries.companyName)) +
           Line("Contact", Windows1252ToUtf8(entries.contact)) +
           Line("Device", Windows1252ToUtf8(entries.deviceText)) + Line("Serial field", serial) +
           Line("File", std::string(fileNameUtf8));
}

} // namespace kelmark
