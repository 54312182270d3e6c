#pragma once
// What the fuzz targets share: a check that stops the run with its file,
// line and condition, and a full order to open after each input.

#include "WizardEntries.h"

#include <cstdio>
#include <cstdlib>

#define Require(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzz_checks {

// A full order with texts on both sides of a hexadecimal serial field.
inline kelmark::WizardEntries GoodOrder() {
    kelmark::WizardEntries e;
    e.companyName = "Acme Devices";
    e.contact = "Jo Smith";
    e.streetAddress = "1 Main Street";
    e.city = "Springfield";
    e.zip = "62701";
    e.country = "USA";
    e.phoneAreaCode = "(217)";
    e.phoneNumber = "555-0100";
    e.deviceText = kelmark::kDevice16K;
    e.fileSize1024Index = 1;
    e.specifiedNameChecked = true;
    e.fileName = "AB";
    e.fileExtension = "7";
    e.writeProtect = true;
    e.serialByteCount = "3";
    e.countStyle = kelmark::kStyleHexadecimal;
    e.serialStartNumber = "ABCDEF";
    e.textType = kelmark::kTextTypeCharacters;
    e.charText1 = "Hello";
    e.charText2 = "World";
    return e;
}

} // namespace fuzz_checks
