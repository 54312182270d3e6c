#pragma once
// The two orders whose files are kept in tests/data, written there by an
// independent script (make_fixtures.py) and checked byte by byte by hand.

#include "WizardEntries.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KELMARK_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 16K-bit device, directory layout, default name, no texts, three serial
// bytes counted in hexadecimal from ABCDEF.
inline kelmark::WizardEntries DirectoryFixtureOrder() {
    kelmark::WizardEntries e;
    e.companyName = "Acme Devices";
    e.contact = "Jo Smith";
    e.streetAddress = "1 Main Street";
    e.city = "Springfield";
    e.state = "IL";
    e.zip = "62701";
    e.country = "USA";
    e.phoneAreaCode = "(217)";
    e.phoneNumber = "555-0100";
    e.deviceText = kelmark::kDevice16K;
    e.fileSize1024Index = 0;
    e.defaultNameChecked = true;
    e.serialByteCount = "3";
    e.countStyle = kelmark::kStyleHexadecimal;
    e.serialStartNumber = "ABCDEF";
    e.textType = kelmark::kTextTypeCharacters;
    return e;
}
inline constexpr kelmark::StampTime kDirectoryFixtureTime{2003, 6, 15, 14, 5, 9};

// 64K-bit device, raw layout, six serial bytes in decimal ASCII from 1234,
// both texts as characters.
inline kelmark::WizardEntries RawFixtureOrder() {
    kelmark::WizardEntries e;
    e.companyName = "Zentrova Test Lab";
    e.contact = "Ana";
    e.streetAddress = "Kade 5";
    e.mailStop = "MS-12";
    e.city = "Delft";
    e.zip = "2611";
    e.country = "Netherlands";
    e.phoneAreaCode = "+31";
    e.phoneNumber = "15-2000000";
    e.faxAreaCode = "+31";
    e.faxNumber = "15-2000001";
    e.deviceText = kelmark::kDevice64K;
    e.fileSize1024Index = 3;
    e.serialByteCount = "6";
    e.countStyle = kelmark::kStyleDecimalAscii;
    e.serialStartNumber = "1234";
    e.textType = kelmark::kTextTypeCharacters;
    e.charText1 = "Hello";
    e.charText2 = "World!";
    return e;
}
inline constexpr kelmark::StampTime kRawFixtureTime{2026, 12, 31, 23, 59, 58};

// A fixture order with a few entries changed.
inline kelmark::WizardEntries Varied(kelmark::WizardEntries e,
                                     const std::function<void(kelmark::WizardEntries&)>& change) {
    change(e);
    return e;
}
