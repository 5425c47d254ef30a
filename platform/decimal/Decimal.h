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

namespace kiv::platform {

class DecimalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RoundingMode {
    HalfEven,      // "round2"/"round4": ties go to the even digit
    HalfUp,        // ties away from zero
    Truncate,      // towards zero
    Abnt,          // NBR 5891 ("abnt2")
    Ceiling,       // towards +infinity
    Floor,         // towards -infinity
};

// A signed decimal with up to 28 significant digits and up to 28 places.
// Every operation is exact or raises DecimalError; nothing goes through a double
// unless a caller asks for it by name (fromDouble / toDouble).
class Decimal {
public:
    static constexpr int kMaxDigits = 28;
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(int value);           // NOLINT(google-explicit-constructor): 0 and 1 read naturally
    Decimal(std::int64_t value);  // NOLINT
    Decimal(long long value) : Decimal(static_cast<std::int64_t>(value)) {}

    // "1234,56", "-1.234,56", "1234.56", "1e3" are not all the same: see parse rules in the .cpp.
    // Accepts "," or "." as the decimal separator; with `separator` set, only that one,
    // and the other is then taken as a thousands separator.
    [[nodiscard]] static std::optional<Decimal> tryParse(QStringView text, QChar separator = QChar());
    [[nodiscard]] static Decimal parse(QStringView text, QChar separator = QChar()); // throws DecimalError
    // Exact text of the database's numeric type ("-123.4500", "NaN" refused).
    [[nodiscard]] static Decimal fromDatabase(const char* text, int length);
    // Shortest decimal that round-trips the double, then rounded to `places` (half away from zero).
    [[nodiscard]] static Decimal fromDouble(double value, int places = 15);
    // coefficient * 10^-scale
    [[nodiscard]] static Decimal fromParts(__int128 coefficient, int scale);

    // Plain text, "." unless told otherwise, as many places as the value holds (trailing zeros kept).
    [[nodiscard]] QString toString(QChar decimalSeparator = QLatin1Char('.')) const;
    // Exactly `places` places, rounded with `mode`; no thousands separator.
    [[nodiscard]] QString toFixed(int places, QChar decimalSeparator = QLatin1Char('.'),
                                  RoundingMode mode = RoundingMode::HalfUp) const;
    // Display formats of the screens and reports: "#,##0.00", "##0.00 %", "R$ #,##0.00", "0.000",
    // "#,##0.00;-#,##0.00" (Brazilian: "." groups, "," separates the decimals).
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
    [[nodiscard]] __int128 coefficient() const { return m_coefficient; }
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
    __int128 m_coefficient = 0;
    int m_scale = 0;
};

} // namespace kiv::platform

Q_DECLARE_METATYPE(kiv::platform::Decimal)
