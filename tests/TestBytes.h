/*
 * Pairs hex digits into raw bytes and skips every other character.
 */
#pragma once
// Writing expected bytes in tests as hex: "0F AA 00 ...".

#include <string>
#include <string_view>

inline std::string Hex(std::string_view spaced) {
    std::string bytes;
    int high = -1;
    for (char c : spaced) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        // A skipped character does not end a pair, so "0 F" gives the one byte 0x0F. A last digit
        // without a partner is dropped.
        if (digit < 0) {
            continue;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}
