#include "core/model/Variant.h"

#include "platform/RunTimeError.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

namespace core {

namespace {

// Being noreturn, it can end a switch case or a function that must give a value.
[[noreturn]] void raise(ErrorNumber number) { throw RunTimeError(number); }

// Gives at most `digits` significant digits: 1234567890123456 with 15 becomes
// 1.23456789012346E+15.
std::string formatNumber(double value, int digits) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    // Negative zero also lands here, which would otherwise print as -0.
    if (value == 0)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    std::string text = buffer;
    // %G keeps trailing zeros out of the fraction only when no exponent is
    // written; strip them from the mantissa of exponent forms too.
    auto e = text.find('E');
    std::string mantissa = text.substr(0, e);
    std::string exponent = e == std::string::npos ? "" : text.substr(e);
    // Zeros are cut only behind a decimal point, so 100 keeps its own.
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    return mantissa + exponent;
}

// The value counts ten-thousandths: 10500 splits into 1 and 500, padded to 0500 and trimmed to
// give 1.05.
std::string currencyToText(Currency value) {
    int64_t whole = value.tenThousandths / 10000;
    int64_t fraction = std::llabs(value.tenThousandths % 10000);
    // The whole part of -5000 is 0 and has lost the sign, so it is put back for -0.5.
    std::string text = (value.tenThousandths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (fraction != 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(fraction));
        std::string digits = buffer;
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// Civil date from a day count (days since 1970-01-01), after H. Hinnant.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 1 March of year 0. With years starting in March the leap day comes last, and
    // month lengths follow one formula.
    z += 719468;
    // An era is 400 years, 146097 days. The offset makes the division round down for negative
    // counts too, so doe is never negative.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February end the March-based year but belong to the next calendar year: day 0
    // comes out as 1 January 1969 before this step and 1970 after it.
    if (m <= 2)
        ++y;
}

std::string dateToText(Date value) {
    // The run time's dates run from 1 January 100 to 31 December 9999.
    if (!(value.days >= -657434.0 && value.days < 2958466.0))
        raise(ErrorNumber::Overflow);
    double whole = std::floor(value.days);
    double fraction = value.days - whole;
    // A negative date counts whole days backwards but the time forwards.
    if (value.days < 0 && fraction != 0) {
        // For -1.25 the floor gives -2 and 0.75; this turns it into day -1 and 0.25, which is
        // 1899-12-29 06:00:00.
        whole = std::ceil(value.days);
        fraction = whole - value.days;
    }
    int64_t seconds = static_cast<int64_t>(std::nearbyint(fraction * 86400.0));
    // A time that rounds up to midnight stays at 23:59:59, since the day has already been settled.
    if (seconds >= 86400)
        seconds = 86399;
    char buffer[64];
    std::string text;
    // Day 0 is left out when there is a time: 0.25 gives 06:00:00, 1.25 gives 1899-12-31 06:00:00,
    // and 0 gives 1899-12-30.
    if (whole != 0 || seconds == 0) {
        int64_t y;
        unsigned m, d;
        civilFromDays(static_cast<int64_t>(whole) - 25569, y, m, d); // 1899-12-30 is day -25569
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
        text = buffer;
    }
    if (seconds != 0) {
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
        text += (text.empty() ? "" : " ") + std::string(buffer);
    }
    return text;
}

// The casts matter because tolower is undefined for a negative char.
bool equalsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

std::string trimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string numberToText(double value) { return formatNumber(value, 15); }
std::string numberToText(float value) { return formatNumber(value, 7); }

// The space stands where a negative number has its minus sign.
std::string strOfNumber(double value) {
    std::string text = numberToText(value);
    return (value >= 0 ? " " : "") + text;
}

// The whole text, blanks around it aside, must be a number. On false `value` may still have been
// changed: "1-2" leaves 1 in it.
bool parseNumber(const std::string& input, double& value) {
    std::string text = trimBlanks(input);
    if (text.empty())
        return false;
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h' || text[1] == 'O' || text[1] == 'o')) {
        int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
        char* end = nullptr;
        unsigned long long bits = std::strtoull(text.c_str() + 2, &end, base);
        // Beyond 32 bits the text is refused; below, &HFFFF gives -1 and &H10000 gives 65536.
        if (*end != '\0' || bits > 0xFFFFFFFFull)
            return false;
        // Hexadecimal and octal literals are 16-bit when they fit, else 32-bit,
        // and negative when their top bit is set.
        if (bits <= 0xFFFF)
            value = static_cast<int16_t>(static_cast<uint16_t>(bits));
        else
            value = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    // Keeps out forms that strtod would accept, such as "inf", "nan" and "0x1F".
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t roundToLong(double value) {
    double rounded = std::nearbyint(value);
    // Checked after rounding, so 2147483647.4 still fits. The negated test also catches NaN, which
    // fails both comparisons.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        raise(ErrorNumber::Overflow);
    return static_cast<int32_t>(rounded);
}

int16_t roundToInteger(double value) {
    double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max()))
        raise(ErrorNumber::Overflow);
    return static_cast<int16_t>(rounded);
}

bool Variant::isNumeric() const {
    switch (type()) {
    case Type::Integer:
    case Type::Long:
    case Type::Byte:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
    case Type::Date:
    case Type::Boolean: return true;
    default: return false;
    }
}

// Called on an expiring Variant, it hands over a held text without copying it.
std::string Variant::toString() && {
    if (auto* text = std::get_if<std::string>(&value_))
        return std::move(*text);
    return std::as_const(*this).toString();
}

std::string Variant::toString() const& {
    switch (type()) {
    case Type::Empty: return "";
    case Type::Null: raise(ErrorNumber::InvalidUseOfNull);
    case Type::Integer: return std::to_string(*get<int16_t>());
    case Type::Long: return std::to_string(*get<int32_t>());
    case Type::Byte: return std::to_string(*get<uint8_t>());
    case Type::Single: return numberToText(*get<float>());
    case Type::Double: return numberToText(*get<double>());
    case Type::Currency: return currencyToText(*get<Currency>());
    case Type::Date: return dateToText(*get<Date>());
    case Type::Boolean: return *get<bool>() ? "True" : "False";
    case Type::String: return *get<std::string>();
    case Type::Object: raise(ErrorNumber::TypeMismatch);
    }
    raise(ErrorNumber::TypeMismatch);
}

// True counts as -1. Empty gives 0, but a text of blanks raises Type mismatch.
double Variant::toDouble() const {
    switch (type()) {
    case Type::Empty: return 0;
    case Type::Null: raise(ErrorNumber::InvalidUseOfNull);
    case Type::Integer: return *get<int16_t>();
    case Type::Long: return *get<int32_t>();
    case Type::Byte: return *get<uint8_t>();
    case Type::Single: return *get<float>();
    case Type::Double: return *get<double>();
    case Type::Currency: return static_cast<double>(get<Currency>()->tenThousandths) / 10000.0;
    case Type::Date: return get<Date>()->days;
    case Type::Boolean: return *get<bool>() ? -1 : 0;
    case Type::String: {
        const std::string& text = *get<std::string>();
        double value = 0;
        // A number is tried first, then the two words in any case.
        if (parseNumber(text, value))
            return value;
        if (equalsNoCase(trimBlanks(text), "True"))
            return -1;
        if (equalsNoCase(trimBlanks(text), "False"))
            return 0;
        raise(ErrorNumber::TypeMismatch);
    }
    case Type::Object: raise(ErrorNumber::TypeMismatch);
    }
    raise(ErrorNumber::TypeMismatch);
}

int32_t Variant::toLong() const {
    if (auto v = get<int32_t>())
        return *v;
    return roundToLong(toDouble());
}

int16_t Variant::toInteger() const {
    if (auto v = get<int16_t>())
        return *v;
    return roundToInteger(toDouble());
}

uint8_t Variant::toByte() const {
    double rounded = std::nearbyint(toDouble());
    if (!(rounded >= 0 && rounded <= 255))
        raise(ErrorNumber::Overflow);
    return static_cast<uint8_t>(rounded);
}

float Variant::toSingle() const {
    double value = toDouble();
    // Infinity and NaN pass through as they are; a finite value too large for a float raises
    // Overflow.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        raise(ErrorNumber::Overflow);
    return static_cast<float>(value);
}

bool Variant::toBoolean() const {
    if (auto v = get<bool>())
        return *v;
    if (auto text = get<std::string>()) {
        if (equalsNoCase(trimBlanks(*text), "True"))
            return true;
        if (equalsNoCase(trimBlanks(*text), "False"))
            return false;
    }
    return toDouble() != 0;
}

// The reference points into this Variant, so it must not outlive the value held there.
const std::string& Variant::text() const {
    if (auto v = get<std::string>())
        return *v;
    raise(ErrorNumber::TypeMismatch);
}

const ObjectRef& Variant::object() const {
    if (auto v = get<ObjectRef>())
        return *v;
    raise(ErrorNumber::TypeMismatch);
}

} // namespace core
