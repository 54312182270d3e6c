/*
 * Compares the subject and body of the order mail, whole and in UTF-8, with what entries in
 * Windows-1252 and a file name must give.
 */
#include "OrderMail.h"

#include <gtest/gtest.h>

using namespace kelmark;

TEST(OrderMailTest, NamesTheOrderAndTheFile) {
    WizardEntries entries;
    entries.companyName = "  Acme D\xE9vices\xA0 "; // é in Windows-1252, a no-break space
    entries.deviceText = std::string(kDevice64K);
    entries.countStyle = std::string(kStyleDecimalAscii);
    entries.serialStartNumber.assign(1, '0'); // not = "0": g++ 12 -O3 warns falsely (-Wrestrict)
    EXPECT_EQ(OrderMailSubject(entries, "ORDR.7"), "Kelmark order Acme D\xC3\xA9vices");
    // The body keeps the blanks around the company name that the subject trims, and puts "-" for
    // the empty contact.
    EXPECT_EQ(OrderMailBody(entries, "ORDR.7"),
              "Please find the attached Kelmark project file.\n\n"
              "Company:   Acme D\xC3\xA9vices\xC2\xA0 \n"
              "Contact: -\n"
              "Device: 64K-bits Kelmark (KM-64A/KM-64B)\n"
              "Serial field: 4 bytes, Decimal (ASCII), starting at 0\n"
              "File: ORDR.7\n");
    // A name of nothing but blanks counts as none, so the subject names the file.
    entries.companyName = " \t";
    EXPECT_EQ(OrderMailSubject(entries, "IDNR.0"), "Kelmark order IDNR.0");
}
