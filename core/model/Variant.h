#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The values of every type that documents, settings and stores hold.
namespace core {

// Fixed-point amount in ten-thousandths.
struct Currency {
    int64_t tenThousandths = 0;
    bool operator==(const Currency&) const = default;
};

// Days since 30 December 1899; the fraction is the time of day.
struct Date {
    double days = 0;
    bool operator==(const Date&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

// Base of every object that a Variant can hold by reference.
class Object {
public:
    virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

// A value of any type: empty, null, 16/32-bit integer, byte, single, double,
// currency, date, truth value, text or object reference. Text holds bytes.
// The to...() conversions behave as the run time's: whole numbers round half
// to even, a value out of range raises Overflow, text that is no number
// raises Type mismatch, Null raises Invalid use of Null (all RunTimeError).
class Variant {
public:
    // Type tags, numbered as in the store file.
    enum class Type : uint16_t {
        Empty = 0,
        Null = 1,
        Integer = 2,
        Long = 3,
        Single = 4,
        Double = 5,
        Currency = 6,
        Date = 7,
        String = 8,
        Object = 9,
        Boolean = 11,
        Byte = 17,
    };

    Variant() = default;
    Variant(Null) : value_(Null{}) {}
    Variant(int16_t v) : value_(v) {}
    Variant(int32_t v) : value_(v) {}
    Variant(uint8_t v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(Currency v) : value_(v) {}
    Variant(Date v) : value_(v) {}
    Variant(bool v) : value_(v) {}
    Variant(std::string v) : value_(std::move(v)) {}
    Variant(const char* v) : value_(std::string(v)) {}
    Variant(ObjectRef v) : value_(std::move(v)) {}

    Type type() const {
        // In the order of value_'s alternatives; a value left valueless by a
        // failed assignment counts as an object reference, as before.
        constexpr Type byIndex[] = {Type::Empty, Type::Null,    Type::Integer, Type::Long,
                                    Type::Byte,  Type::Single,  Type::Double,  Type::Currency,
                                    Type::Date,  Type::Boolean, Type::String};
        const size_t index = value_.index();
        return index < std::size(byIndex) ? byIndex[index] : Type::Object;
    }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isObject() const { return type() == Type::Object; }
    bool isString() const { return type() == Type::String; }
    bool isNumeric() const; // a number type, truth value or date

    std::string toString() const&;
    // The same, a text moved out rather than copied (a picture's text is
    // tens of megabytes).
    std::string toString() &&;
    int16_t toInteger() const;
    int32_t toLong() const;
    uint8_t toByte() const;
    float toSingle() const;
    double toDouble() const;
    bool toBoolean() const;

    // Direct access; Type mismatch when the value holds another type.
    const std::string& text() const;
    // Makes the value a text of these bytes, reusing the room of the text it
    // holds: reading many small texts in a row allocates nothing for them.
    void assignText(std::string_view bytes) {
        if (auto* text = std::get_if<std::string>(&value_))
            text->assign(bytes);
        else if (value_.index() == 0) // empty: nothing to destroy, so the text is made in its place
            std::construct_at(&value_, std::in_place_type<std::string>, bytes);
        else
            value_.emplace<std::string>(std::string(bytes)); // moved in place, not through a temporary variant
    }
    const ObjectRef& object() const;

    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value_);
    }

    bool operator==(const Variant& other) const = default;

private:
    std::variant<std::monostate, Null, int16_t, int32_t, uint8_t, float, double, Currency, Date, bool, std::string,
                 ObjectRef>
        value_;
};

// Text as the run time writes numbers: up to 15 significant digits for a
// double (7 for a single), no trailing zeros, "1E+20" for large magnitudes.
std::string numberToText(double value);
std::string numberToText(float value);
// The run time's Str(): like numberToText with a leading space for a number
// that is not negative.
std::string strOfNumber(double value);

// Parses text as the run time does for numeric conversion: surrounding
// blanks, sign, decimals, exponent, "&H" hex and "&O" octal. False when the
// text is no number.
bool parseNumber(const std::string& text, double& value);

// Whole-number rounding of the run time: half to even, Overflow when the
// result does not fit.
int32_t roundToLong(double value);
int16_t roundToInteger(double value);

} // namespace core
