// Exact decimal numbers for money, quantities and rates.
#pragma once

#include <QChar>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

class QDebug;

namespace kiv::platform {

// The coefficient's type (a GCC/Clang built-in; __extension__ keeps -Wpedantic quiet about it).
__extension__ typedef __int128 Int128;

class DecimalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A result or a text too large for 28 digits; its message is for the user as it stands.
class DecimalOverflowError : public DecimalError {
public:
    using DecimalError::DecimalError;
};

enum class RoundingMode {
    HalfEven,      // "round2"/"round4": ties go to the even digit
    HalfUp,        // ties away from zero
    Truncate,      // towards zero
    Abnt,          // NBR 5891 ("abnt2"): ties to even, but a part dropped beyond the half by more
                   // than 0.000001 of a unit raises; the dropped part is first taken to 9 places
    Ceiling,       // towards +infinity
    Floor,         // towards -infinity
};

// A signed decimal with up to 28 significant digits and up to 28 places.
// Sums, differences and products are exact whenever the exact result has at most 28 digits and
// 28 places; a longer fraction is rounded half-even to fit (as the quotient is), and an integer
// part that does not fit raises DecimalError. Nothing goes through a double unless a caller asks
// for it by name (fromDouble / toDouble).
class Decimal {
public:
    static constexpr int kMaxDigits = 28;
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(int value);           // NOLINT(google-explicit-constructor): 0 and 1 read naturally
    Decimal(std::int64_t value);  // NOLINT
    Decimal(long long value) : Decimal(static_cast<std::int64_t>(value)) {}

    // Blanks around are ignored; an optional sign; "," or "." as the decimal separator; an optional
    // exponent ("1e3", "2,5E-2"). Without `separator`: when both "," and "." occur, the last one
    // separates the decimals and the other groups thousands ("-1.234,56", "1,234.56"); one that
    // occurs once separates the decimals ("1234,56", "1.5"); one that occurs more than once groups
    // thousands ("1.234.567"). With `separator` set, only that one separates the decimals and the
    // other groups thousands ("1.234" with ',' is 1234). Groups are checked: 1 to 3 digits, then 3.
    // A fraction longer than the value can hold is rounded half-even; an integer part too long fails.
    [[nodiscard]] static std::optional<Decimal> tryParse(QStringView text, QChar separator = QChar());
    [[nodiscard]] static Decimal parse(QStringView text, QChar separator = QChar()); // throws DecimalError
    // Exact text of the database's numeric type ("-123.4500"; "NaN" and infinities refused).
    [[nodiscard]] static Decimal fromDatabase(const char* text, int length);
    [[nodiscard]] static std::optional<Decimal> tryFromDatabase(const char* text, int length);
    // Shortest decimal that round-trips the double, then rounded to `places` (half away from zero).
    [[nodiscard]] static Decimal fromDouble(double value, int places = 15);
    // coefficient * 10^-scale (a negative scale multiplies); fitted like an arithmetic result.
    [[nodiscard]] static Decimal fromParts(Int128 coefficient, int scale);

    // Plain text, "." unless told otherwise, as many places as the value holds (trailing zeros kept).
    [[nodiscard]] QString toString(QChar decimalSeparator = QLatin1Char('.')) const;
    // Exactly `places` places, rounded with `mode`; no thousands separator.
    [[nodiscard]] QString toFixed(int places, QChar decimalSeparator = QLatin1Char('.'),
                                  RoundingMode mode = RoundingMode::HalfUp) const;
    // Display formats of the screens and reports: "#,##0.00", "##0.00 %", "R$ #,##0.00", "0.000",
    // "#,##0.###", ",0.00", "00000-000", "#,##0.00;-#,##0.00" (Brazilian: "." groups, ","
    // separates the decimals). "0" is a digit always shown, "#" one shown when significant, the
    // first "." places the decimals, a "," anywhere groups thousands; other characters and
    // text in quotes are literal ("%" included: nothing is multiplied). Up to three sections
    // ("positive;negative;zero"); the negative one shows no minus sign of its own, an empty
    // one falls back to the first. Rounding is half away from zero. Exponents raise DecimalError.
    [[nodiscard]] QString format(QStringView pattern) const;

    [[nodiscard]] Decimal round(int places, RoundingMode mode = RoundingMode::HalfEven) const;
    [[nodiscard]] Decimal truncate(int places) const { return round(places, RoundingMode::Truncate); }
    // Same value with trailing zeros of the fraction removed.
    [[nodiscard]] Decimal normalized() const;
    // Same value written with exactly `places` places (raises if that would lose digits).
    [[nodiscard]] Decimal rescaled(int places) const;

    [[nodiscard]] double toDouble() const;
    [[nodiscard]] std::int64_t toInt64() const;    // raises when there is a fraction or it does not fit
    [[nodiscard]] std::int64_t truncToInt64() const; // drops the fraction; raises when it does not fit

    [[nodiscard]] bool isZero() const { return m_coefficient == 0; }
    [[nodiscard]] bool isNegative() const { return m_coefficient < 0; }
    [[nodiscard]] int sign() const { return m_coefficient < 0 ? -1 : (m_coefficient > 0 ? 1 : 0); }
    [[nodiscard]] int scale() const { return m_scale; }
    [[nodiscard]] Int128 coefficient() const { return m_coefficient; }
    [[nodiscard]] Decimal abs() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Quotient to 28 significant digits, half-even; division by zero raises.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    // Quotient rounded to `places` with `mode`.
    [[nodiscard]] static Decimal divide(const Decimal& a, const Decimal& b, int places,
                                        RoundingMode mode = RoundingMode::HalfEven);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    // Numeric comparison: 1.50 == 1.5.
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    Int128 m_coefficient = 0;
    int m_scale = 0;
};

// Equal values hash alike, whatever their scale.
[[nodiscard]] size_t qHash(const Decimal& d, size_t seed = 0) noexcept;
QDebug operator<<(QDebug debug, const Decimal& d);

} // namespace kiv::platform

Q_DECLARE_METATYPE(kiv::platform::Decimal)
