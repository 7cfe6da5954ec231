/*
 * Reads the number at the start of a text and ignores what follows it. LeadingNumber drops blanks,
 * hands texts starting with "&" to radixNumber, and otherwise copies the longest decimal prefix
 * into a clean string for from_chars. No digits means 0; a number too large means no value.
 */
#include "core/model/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace core {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // A digit too big for the base ends the number: "&O18" reads as 1.
    return value >= 0 && value < base ? value : -1;
}

// "&H..." and "&O..." (or "&" with octal digits): the digits up to the first
// other character, as a signed 16-bit number when they fit 16 bits, else a
// signed 32-bit number.
std::optional<double> radixNumber(const std::string& s) {
    // Starts past the "&"; without a following letter the base stays 8.
    size_t i = 1;
    int base = 8;
    if (i < s.size() && (s[i] == 'h' || s[i] == 'H')) {
        base = 16;
        ++i;
    } else if (i < s.size() && (s[i] == 'o' || s[i] == 'O')) {
        ++i;
    }
    uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const int digit = digitValue(s[i], base);
        if (digit < 0)
            break;
        value = value * base + static_cast<uint64_t>(digit);
        // Checked after every digit, so the 64-bit value never comes near overflowing itself.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Numbers that fit 16 bits take their sign from bit 15: "&HFFFF" gives -1, while "&H10000"
    // gives 65536.
    if (value <= 0xFFFF)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

} // namespace

std::optional<double> LeadingNumber(std::string_view text) {
    std::string s;
    // Blanks go everywhere, not just in front, so "1 2" reads as 12.
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s += c;
    if (!s.empty() && s[0] == '&')
        return radixNumber(s);

    std::string number;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // Only a minus is copied, because from_chars rejects a leading plus.
        if (s[i] == '-')
            number += '-';
        ++i;
    }
    bool anyDigit = false;
    while (i < s.size() && isDigit(s[i])) {
        number += s[i++];
        anyDigit = true;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && isDigit(s[i])) {
            number += s[i++];
            anyDigit = true;
        }
    }
    // Covers the empty text, "abc", a lone sign and a lone point.
    if (!anyDigit)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        // Built apart and added only once a digit follows, so "1e+" reads as 1. The letter d
        // becomes e, which from_chars understands: "1d3" gives 1000.
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                exponent += s[j++];
            number += exponent;
        }
    }
    // from_chars reads the same way whatever the user's locale.
    double value = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    // The exponent's sign tells the two range errors apart: "1e-400" gives 0, "1e400" no value.
    if (read.ec == std::errc::result_out_of_range && number.find("e-") != std::string::npos)
        return 0.0; // too small to tell from 0
    if (read.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace core
