// Exact decimal arithmetic on a 128-bit coefficient, with 256-bit intermediates where products
// and aligned sums need them.
#include "platform/decimal/Decimal.h"
#include "platform/decimal/DecimalFormat.h"

#include <QDebug>
#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kiv::platform {

namespace {

// Holds a number as a signed 128-bit coefficient and a count of decimal places, so 12.50 is 1250
// with scale 2; finished values stay below 10^28 in magnitude, with 0 to 28 places. Arithmetic
// works on unsigned magnitudes with the sign carried apart, and widens to U256 where 128 bits
// could run out. Results that may be too long go through fitted, which rounds half-even or throws.
// Text comes in by a short path for plain numbers or by parseNumber. On the way out, DecimalFormat
// reads a pattern into layouts once and render fills them with digits.
__extension__ typedef unsigned __int128 u128;
using i128 = Int128;

// The table ends at 10^38, the largest power of ten a u128 can hold, as its maximum is about 3.4 *
// 10^38. One more entry would wrap.
constexpr std::array<u128, 39> makePowers()
{
    std::array<u128, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr std::array<u128, 39> kPow10 = makePowers();
constexpr u128 kLimit = kPow10[Decimal::kMaxDigits]; // every coefficient's magnitude is below this
constexpr std::uint32_t kBillion = 1000000000U;

// Negates in unsigned arithmetic, so even the smallest Int128, which has no positive counterpart
// in the signed type, gives the right magnitude.
u128 magnitude(i128 c) { return c < 0 ? u128(0) - u128(c) : u128(c); }
// Needs a magnitude that fits the signed type; the callers here stay at or below 10^28. A zero
// magnitude gives plain zero whatever the sign, so no negative zero arises.
i128 signedOf(bool negative, u128 mag) { return negative ? -i128(mag) : i128(mag); }

// Reaches a cashier through the areas' alerts as it stands, so it speaks the shop's language.
[[noreturn]] void overflow()
{
    throw DecimalOverflowError("Valor grande demais: o número passa de 28 dígitos e não pode ser calculado.");
}

// Unsigned 256-bit integer, just what alignment, products and rounding need.
struct U256 {
    std::uint64_t w[4] = {0, 0, 0, 0}; // little-endian limbs

    static U256 from(u128 v)
    {
        U256 r;
        r.w[0] = std::uint64_t(v);
        r.w[1] = std::uint64_t(v >> 64);
        return r;
    }
    // Schoolbook multiplication on two 64-bit limbs a side. Any two u128 values fit, as the
    // product stays below 2^256.
    static U256 mul(u128 a, u128 b)
    {
        const std::uint64_t x[2] = {std::uint64_t(a), std::uint64_t(a >> 64)};
        const std::uint64_t y[2] = {std::uint64_t(b), std::uint64_t(b >> 64)};
        U256 r;
        for (int i = 0; i < 2; ++i) {
            u128 carry = 0;
            for (int j = 0; j < 2; ++j) {
                // Cannot overflow: the largest case is (2^64-1)^2 + 2*(2^64-1), which is exactly
                // 2^128-1.
                const u128 t = u128(x[i]) * y[j] + r.w[i + j] + carry;
                r.w[i + j] = std::uint64_t(t);
                carry = t >> 64;
            }
            // Assigning is enough, as no earlier pass has written to this limb.
            r.w[i + 2] = std::uint64_t(carry);
        }
        return r;
    }
    [[nodiscard]] bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    [[nodiscard]] bool fitsU128() const { return (w[2] | w[3]) == 0; }
    [[nodiscard]] u128 low() const { return (u128(w[1]) << 64) | w[0]; }
    // The size test comes first because low() ignores the two upper limbs, so a huge value could
    // look small.
    [[nodiscard]] bool below(u128 limit) const { return fitsU128() && low() < limit; }
    // false when the product does not fit in 256 bits
    [[nodiscard]] bool mulSmall(std::uint64_t m)
    {
        // When the result is false, the limbs keep only the low 256 bits of the product, so the
        // value is no longer usable.
        u128 carry = 0;
        for (auto& limb : w) {
            const u128 t = u128(limb) * m + carry;
            limb = std::uint64_t(t);
            carry = t >> 64;
        }
        return carry == 0;
    }
    [[nodiscard]] bool mulPow10(int n)
    {
        while (n > 0) {
            // 10^19 is the largest power of ten that fits in 64 bits, so larger powers go in
            // steps: n = 45 multiplies by 10^19, 10^19 and 10^7.
            const int step = n > 19 ? 19 : n;
            if (!mulSmall(std::uint64_t(kPow10[step])))
                return false;
            n -= step;
        }
        return true;
    }
    // Long division from the top limb down: leaves the quotient in place and returns the
    // remainder. Needs d above zero. As the remainder is below d, each partial quotient fits in
    // one limb.
    std::uint64_t divSmall(std::uint64_t d)
    {
        u128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            const u128 cur = (rem << 64) | w[i];
            w[i] = std::uint64_t(cur / d);
            rem = cur % d;
        }
        return std::uint64_t(rem);
    }
    [[nodiscard]] bool addSmall(std::uint64_t v)
    {
        for (auto& limb : w) {
            const u128 t = u128(limb) + v;
            limb = std::uint64_t(t);
            // From here on v is the carry into the next limb, and the loop ends as soon as there
            // is none.
            v = std::uint64_t(t >> 64);
            if (v == 0)
                return true;
        }
        return v == 0;
    }
    // A carry out of the top limb is dropped. operator+ adds values of at most 10^56 each, far
    // below 2^256, which is about 10^77.
    void add(const U256& o)
    {
        u128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            const u128 t = u128(w[i]) + o.w[i] + carry;
            w[i] = std::uint64_t(t);
            carry = t >> 64;
        }
    }
    void sub(const U256& o) // requires *this >= o
    {
        std::uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t a = w[i];
            const std::uint64_t b = o.w[i];
            const std::uint64_t d = a - b - borrow;
            // Equal limbs borrow again when a borrow came in, since a - b - 1 wraps around then.
            borrow = (a < b || (a == b && borrow)) ? 1 : 0;
            w[i] = d;
        }
    }
    [[nodiscard]] int compare(const U256& o) const
    {
        for (int i = 3; i >= 0; --i)
            if (w[i] != o.w[i])
                return w[i] < o.w[i] ? -1 : 1;
        return 0;
    }
    [[nodiscard]] bool odd() const { return (w[0] & 1U) != 0; }
};

// What was dropped below the last kept digit, as a fraction of one unit of that digit:
// its first nine digits, the tenth, and whether anything non-zero lies further down.
struct Dropped {
    std::uint32_t first9 = 0;
    int tenth = 0;
    bool beyond = false;

    [[nodiscard]] bool isZero() const { return first9 == 0 && tenth == 0 && !beyond; }
    // -1, 0, 1 against exactly one half
    [[nodiscard]] int versusHalf() const
    {
        constexpr std::uint32_t half = kBillion / 2;
        if (first9 != half)
            return first9 < half ? -1 : 1;
        // The first nine digits are exactly 500000000 here, so anything non-zero after them puts
        // the value above the half.
        return (tenth != 0 || beyond) ? 1 : 0;
    }
};

// Removes the lowest `n` digits of `mag` (n >= 1) and describes them.
Dropped dropDigits(U256& mag, int n, bool stickyBelow)
{
    Dropped d;
    // stickyBelow says the caller already cut something non-zero below these digits, such as the
    // remainder of a division.
    d.beyond = stickyBelow;
    // Division takes digits from the low end, so the furthest ones go first and leave only a
    // zero-or-not mark. With n = 12, two digits go into beyond, the next into tenth and the upper
    // nine into first9.
    if (n > 10) {
        int rest = n - 10;
        while (rest > 0) {
            const int step = rest > 19 ? 19 : rest;
            if (mag.divSmall(std::uint64_t(kPow10[step])) != 0)
                d.beyond = true;
            rest -= step;
        }
        n = 10;
    }
    if (n == 10) {
        d.tenth = int(mag.divSmall(10));
        n = 9;
    }
    // A cut of fewer than nine digits is scaled up to nine places: dropping 3 digits from 12345
    // keeps 12 and stores 345 as 345000000.
    d.first9 = std::uint32_t(mag.divSmall(std::uint64_t(kPow10[n])) * std::uint64_t(kPow10[9 - n]));
    return d;
}

bool roundsAway(RoundingMode mode, const Dropped& d, bool keptOdd, bool negative)
{
    // An exact value must stay as it is in every mode; without this, Ceiling and Floor would move
    // it by a whole unit.
    if (d.isZero())
        return false;
    switch (mode) {
    case RoundingMode::Truncate:
        return false;
    case RoundingMode::Ceiling:
        // Cutting digits moves towards zero, so only a non-negative value needs one more unit to
        // go up: 1.2 becomes 2, while -1.2 becomes -1 by the cut alone.
        return !negative;
    case RoundingMode::Floor:
        return negative;
    case RoundingMode::HalfUp:
        // Works on the magnitude, so a half goes away from zero on both sides: 2.5 gives 3 and
        // -2.5 gives -3.
        return d.versusHalf() >= 0;
    case RoundingMode::HalfEven: {
        const int v = d.versusHalf();
        // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return v > 0 || (v == 0 && keptOdd);
    }
    case RoundingMode::Abnt: {
        // The dropped part is first taken to nine places (half up), so noise further down is ignored;
        // then the two digits after the kept one decide, and at "50" an odd digit goes up while an even
        // one goes up only when what follows the 5 exceeds the tolerance of 0.00001 of its unit.
        std::uint32_t r = d.first9 + (d.tenth >= 5 ? 1U : 0U);
        // The half-up step can carry over the nine places: 999999999 with a tenth digit of 5
        // becomes a full unit.
        if (r >= kBillion)
            return true;
        const std::uint32_t twoDigits = r / 10000000U;
        // To two places, 2.5149 drops 49 and stays at 2.51, while 2.5151 drops 51 and goes to
        // 2.52.
        if (twoDigits != 50)
            return twoDigits > 50;
        if (keptOdd)
            return true;
        // With an even kept digit, 500001000 stays and 500001001 goes up. So 2.505 to two places
        // gives 2.50, while 2.515, with its odd 1, gives 2.52 by the test above.
        return r - kBillion / 2 > 1000U;
    }
    }
    return false;
}

// Drops `n` digits from a magnitude with `mode`; adds the carry.
void roundMagnitude(U256& mag, int n, RoundingMode mode, bool negative, bool stickyBelow = false)
{
    if (n <= 0)
        return;
    // The digits must go before odd() is asked, as the tie rules look at the last digit that is
    // kept.
    const Dropped d = dropDigits(mag, n, stickyBelow);
    if (roundsAway(mode, d, mag.odd(), negative))
        (void)mag.addSmall(1); // cannot overflow: one digit or more was just removed
}

// The general constructor of results: fits any magnitude and scale into 28 digits and 28 places,
// rounding a too long fraction half-even; raises when the integer part does not fit.
Decimal fitted(bool negative, U256 mag, int scale, bool stickyBelow = false)
{
    // A negative scale means trailing zeros not yet written: 5 with scale -2 becomes 500 with
    // scale 0. A product beyond 256 bits cannot fit in 28 digits, so it overflows as well.
    if (scale < 0) {
        if (!mag.mulPow10(-scale))
            overflow();
        scale = 0;
    }
    // At least the places beyond the 28th have to go, however small the magnitude is.
    int drop = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
    if (drop == 0 && mag.below(kLimit) && !stickyBelow)
        return Decimal::fromParts(signedOf(negative, mag.low()), scale);
    {
        // How many more digits must go for the rest to fit?
        U256 probe = mag;
        int probeDropped = 0;
        while (probeDropped < drop) {
            const int step = (drop - probeDropped) > 19 ? 19 : (drop - probeDropped);
            (void)probe.divSmall(std::uint64_t(kPow10[step]));
            probeDropped += step;
        }
        // A magnitude of 29 digits with scale 2 needs one digit dropped and ends with scale 1.
        while (!probe.below(kLimit)) {
            (void)probe.divSmall(10);
            ++drop;
        }
    }
    // Only fraction digits may be rounded off. If more must go than the scale holds, the integer
    // part itself is too long.
    if (drop > scale)
        overflow();
    // (Digits cut off by the caller only break ties, and there is none to break without a drop.)
    roundMagnitude(mag, drop, RoundingMode::HalfEven, negative, stickyBelow);
    scale -= drop;
    if (!mag.below(kLimit)) { // 99..9 rounded up to 10^28
        // With no fraction left there is no place to give up, so 10^28 cannot be held. Otherwise
        // the division below is exact, as the carry left only zeros after the 1.
        if (scale == 0)
            overflow();
        (void)mag.divSmall(10);
        --scale;
    }
    return Decimal::fromParts(signedOf(negative, mag.low()), scale);
}

// Parsing shared by the text and database entry points, over char or char16_t.
enum class ParseStatus { Ok, Invalid, Overflow };

struct ParseResult {
    ParseStatus status = ParseStatus::Invalid;
    Decimal value;
};

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; }

// Reads sign, exponent, separators and digits in that order, and returns a status for bad text
// instead of throwing. strictDatabase allows a leading "-", digits and one "." only: no blanks,
// "+", exponent or grouping. With no forced separator, the text itself decides what "." and ","
// mean.
template <typename Ch>
ParseResult parseNumber(const Ch* p, const Ch* end, char16_t forcedSeparator, bool strictDatabase)
{
    ParseResult result;
    if (!strictDatabase) {
        while (p < end && isBlank(char16_t(*p)))
            ++p;
        while (end > p && isBlank(char16_t(end[-1])))
            --end;
    }
    // Empty or all-blank text is Invalid, which is the status a result starts with.
    if (p == end)
        return result;
    bool negative = false;
    if (*p == Ch('-') || (!strictDatabase && *p == Ch('+'))) {
        negative = *p == Ch('-');
        ++p;
    }

    // Exponent part first, so the separators are judged on the mantissa only.
    const Ch* mantEnd = end;
    long exponent = 0;
    if (!strictDatabase) {
        for (const Ch* q = p; q < end; ++q) {
            if (*q == Ch('e') || *q == Ch('E')) {
                mantEnd = q;
                const Ch* e = q + 1;
                bool expNegative = false;
                if (e < end && (*e == Ch('+') || *e == Ch('-'))) {
                    expNegative = *e == Ch('-');
                    ++e;
                }
                // An "e" with no digits after it, as in "1e" or "1e+", makes the whole text
                // invalid.
                if (e == end)
                    return result;
                for (; e < end; ++e) {
                    if (*e < Ch('0') || *e > Ch('9'))
                        return result;
                    // Further digits are still checked but no longer added, so the exponent stays
                    // at or below 999999 and a long run of digits cannot overflow it.
                    if (exponent < 100000)
                        exponent = exponent * 10 + long(*e - Ch('0'));
                }
                if (expNegative)
                    exponent = -exponent;
                break;
            }
        }
    }

    // Which character separates the decimals, and which groups thousands.
    char16_t decimalSep = u'.';
    char16_t groupSep = 0;
    if (!strictDatabase) {
        // A forced separator settles doubtful text: with "," forced, "1.234" is 1234, while
        // without it the same text is read as 1 and 234 thousandths.
        if (forcedSeparator == u',' || forcedSeparator == u'.') {
            decimalSep = forcedSeparator;
            groupSep = forcedSeparator == u',' ? u'.' : u',';
        } else {
            int dots = 0;
            int commas = 0;
            const Ch* lastDot = nullptr;
            const Ch* lastComma = nullptr;
            for (const Ch* q = p; q < mantEnd; ++q) {
                if (*q == Ch('.')) {
                    ++dots;
                    lastDot = q;
                } else if (*q == Ch(',')) {
                    ++commas;
                    lastComma = q;
                }
            }
            // With both present, the one that comes last is the decimal separator: "1.234,56" and
            // "1,234.56" give the same value.
            if (dots && commas) {
                decimalSep = lastDot > lastComma ? u'.' : u',';
                groupSep = decimalSep == u'.' ? u',' : u'.';
            } else if (dots) {
                // A lone "." marks decimals, but several can only group thousands, so "1.234.567"
                // is a whole number. Zero stands for no such separator.
                decimalSep = dots == 1 ? u'.' : 0;
                groupSep = dots == 1 ? 0 : u'.';
            } else if (commas) {
                decimalSep = commas == 1 ? u',' : 0;
                groupSep = commas == 1 ? 0 : u',';
            }
        }
    }

    u128 coefficient = 0;
    int significant = 0;   // digits held in the coefficient, leading zeros not counted
    int fraction = 0;      // digits of the fraction held
    int lostDigits = 0;    // integer digits that did not fit (scale goes negative)
    bool sticky = false;   // a non-zero digit was cut off past the 38th
    int firstCut = -1;     // first fraction digit cut off
    bool anyDigit = false;
    bool inFraction = false;
    int groupLen = -1;     // digits since the last group separator, -1 before any
    int leadLen = 0;       // digits before the first group separator

    for (const Ch* q = p; q < mantEnd; ++q) {
        const char16_t c = char16_t(*q);
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            const int digit = c - u'0';
            if (!inFraction) {
                if (groupLen >= 0)
                    ++groupLen;
                else
                    ++leadLen;
            }
            // Leading zeros use up none of the 38 digits but still count as places after the
            // separator: "0.05" ends as coefficient 5 with two fraction digits.
            if (significant == 0 && digit == 0) {
                if (inFraction)
                    ++fraction;
                continue;
            }
            // 38 digits are the most that a u128 holds whatever their values are.
            if (significant < 38) {
                coefficient = coefficient * 10 + u128(digit);
                ++significant;
                if (inFraction)
                    ++fraction;
            } else if (inFraction) {
                // The first digit past the limit is kept whole, because rounding needs its value;
                // those after it matter only as zero or not.
                if (firstCut < 0)
                    firstCut = digit;
                else if (digit != 0)
                    sticky = true;
            } else {
                ++lostDigits;
            }
        } else if (c != 0 && c == decimalSep && !inFraction) {
            // The last group before the decimals must have three digits: "1.23,4" is refused.
            if (groupLen >= 0 && groupLen != 3)
                return result;
            inFraction = true;
        } else if (c != 0 && c == groupSep && !inFraction) {
            if (groupLen < 0) {
                // The first group holds one to three digits, so "1234.567,8" is refused.
                if (leadLen < 1 || leadLen > 3)
                    return result;
            } else if (groupLen != 3) {
                return result;
            }
            groupLen = 0;
        } else {
            return result;
        }
    }
    if (!anyDigit)
        return result;
    // The same rule for a number that ends in a group: "1.234.56" is refused.
    if (groupLen >= 0 && !inFraction && groupLen != 3)
        return result;

    if (lostDigits > 0) { // more than 38 integer digits: far too big either way
        result.status = ParseStatus::Overflow;
        return result;
    }
    long scale = long(fraction) - exponent;
    // Any non-zero coefficient times more than 10^1000 is far beyond 28 digits, so the widening is
    // not even tried. Zero stays zero whatever its exponent.
    if (scale < -1000) {
        result.status = coefficient == 0 ? ParseStatus::Ok : ParseStatus::Overflow;
        return result;
    }
    if (scale > 100000)
        scale = 100000;
    try {
        U256 mag = U256::from(coefficient);
        int iscale = int(scale);
        if (firstCut >= 0) {
            // Keep the first cut digit so the half-even decision sees it.
            (void)mag.mulSmall(10);
            (void)mag.addSmall(std::uint64_t(firstCut));
            ++iscale;
        }
        // A zero keeps the places it was written with, up to 28: "0.00" has scale 2, while "0e5"
        // has scale 0.
        if (coefficient == 0) {
            const int zeroScale = iscale < 0 ? 0 : (iscale > Decimal::kMaxScale ? Decimal::kMaxScale : iscale);
            // The coefficient has at most 39 digits with the cut one added, so with more than 68
            // places the value is below 10^-29 and rounds to zero.
            result.value = Decimal::fromParts(0, zeroScale);
        } else if (iscale > 40 + Decimal::kMaxScale) {
            // Everything lies far below the last place: zero at full scale.
            result.value = Decimal::fromParts(0, Decimal::kMaxScale);
        } else {
            result.value = fitted(negative, mag, iscale, sticky);
        }
        result.status = ParseStatus::Ok;
    } catch (const DecimalError&) {
        // fitted throws when the integer part is too long; here that becomes a status, so tryParse
        // can answer without an exception.
        result.status = ParseStatus::Overflow;
    }
    return result;
}

// Keeps error messages short when someone pastes a long text into a number field.
QString describe(QStringView text)
{
    return text.length() > 60 ? text.left(60).toString() + QStringLiteral("...") : text.toString();
}

} // namespace

Decimal::Decimal(int value) : m_coefficient(value) {}

Decimal::Decimal(std::int64_t value) : m_coefficient(value) {}

std::optional<Decimal> Decimal::tryParse(QStringView text, QChar separator)
{
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    // A forced "," must skip this path, since "." would then group thousands.
    if (separator.isNull() || separator == QLatin1Char('.')) {
        // Fast path for the plain form files and forms mostly hold: an optional "-", up to 18 digits,
        // one "." at most; the same value the full reading gives. Anything else goes to it.
        const char16_t* q = p;
        const char16_t* const end = p + text.size();
        const bool negative = q < end && *q == u'-';
        if (negative)
            ++q;
        std::uint64_t acc = 0;
        int digits = 0;
        int fraction = -1;
        bool plain = q < end;
        for (; q < end; ++q) {
            // Characters below "0" wrap around to large unsigned values, so one comparison rejects
            // both sides of the digit range.
            const unsigned d = unsigned(*q) - unsigned(u'0');
            if (d <= 9) {
                acc = acc * 10 + d;
                ++digits;
                if (fraction >= 0)
                    ++fraction;
            } else if (*q == u'.' && fraction < 0) {
                fraction = 0;
            } else {
                plain = false;
                break;
            }
        }
        // acc may have wrapped on longer input, but such a value is thrown away here; 18 digits
        // fit in 64 bits. Text without a digit, such as "-" or ".", goes to the full reading,
        // which refuses it.
        if (plain && digits > 0 && digits <= 18 && fraction <= kMaxScale) {
            Decimal d;
            d.m_coefficient = negative ? -i128(acc) : i128(acc);
            d.m_scale = fraction < 0 ? 0 : fraction;
            return d;
        }
    }
    const ParseResult r = parseNumber(p, p + text.size(), separator.unicode(), false);
    if (r.status != ParseStatus::Ok)
        return std::nullopt;
    return r.value;
}

// Uses the full reading for all input, because the status it returns tells a number that is too
// big from text that is no number; each gets its own exception and message.
Decimal Decimal::parse(QStringView text, QChar separator)
{
    const auto* p = reinterpret_cast<const char16_t*>(text.utf16());
    const ParseResult r = parseNumber(p, p + text.size(), separator.unicode(), false);
    if (r.status == ParseStatus::Ok)
        return r.value;
    if (r.status == ParseStatus::Overflow)
        throw DecimalOverflowError(
            QStringLiteral("'%1' é grande demais: o número passa de 28 dígitos.").arg(describe(text)).toStdString());
    throw DecimalError(QStringLiteral("'%1' is not a valid number").arg(describe(text)).toStdString());
}

// No value comes back for a null or empty cell, nor for text such as "NaN". Longer plain numbers
// go on to the strict reading, which may round a fraction that does not fit.
std::optional<Decimal> Decimal::tryFromDatabase(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return std::nullopt;
    {
        // Fast path for the usual cell: up to 18 digits, a "." at most, no sign but "-".
        const char* p = text;
        const char* const end = text + length;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        std::uint64_t acc = 0;
        int digits = 0;
        int fraction = -1;
        bool plain = p < end;
        for (; p < end; ++p) {
            const unsigned d = unsigned(*p) - unsigned('0');
            if (d <= 9) {
                acc = acc * 10 + d;
                ++digits;
                if (fraction >= 0)
                    ++fraction;
            } else if (*p == '.' && fraction < 0) {
                fraction = 0;
            } else {
                plain = false;
                break;
            }
        }
        if (plain && digits > 0 && digits <= 18 && fraction <= kMaxScale) {
            Decimal d;
            d.m_coefficient = negative ? -i128(acc) : i128(acc);
            d.m_scale = fraction < 0 ? 0 : fraction;
            return d;
        }
    }
    const ParseResult r = parseNumber(text, text + length, 0, true);
    if (r.status != ParseStatus::Ok)
        return std::nullopt;
    return r.value;
}

Decimal Decimal::fromDatabase(const char* text, int length)
{
    if (auto d = tryFromDatabase(text, length))
        return *d;
    // Null text is shown as empty, so the message can be built for a missing cell too.
    const QString shown = QString::fromLatin1(text ? text : "", text ? length : 0);
    throw DecimalError(QStringLiteral("'%1' is not a numeric value this program can hold").arg(describe(shown)).toStdString());
}

// Goes through the shortest text that reads back as the same double, so rounding sees the decimal
// number a person would write. 1.005 to two places gives 1.01, although the stored binary value
// lies slightly below 1.005. A value with fewer places than asked is not padded.
Decimal Decimal::fromDouble(double value, int places)
{
    if (!std::isfinite(value))
        throw DecimalError("Decimal from a non-finite double");
    if (places < 0 || places > kMaxScale)
        throw DecimalError("Decimal places out of range");
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (res.ec != std::errc())
        throw DecimalError("Decimal from double failed");
    // The text may have an exponent, as in "1e+30", which parse reads; a double too big for 28
    // digits therefore ends in its overflow error.
    const QString text = QString::fromLatin1(buffer, int(res.ptr - buffer));
    const Decimal exact = parse(text, QLatin1Char('.'));
    return exact.scale() > places ? exact.round(places, RoundingMode::HalfUp) : exact;
}

// Takes any coefficient and scale. Values in range are stored unchanged, trailing zeros included;
// the rest go to fitted, which calls back here only with values in range, so the two cannot call
// each other endlessly.
Decimal Decimal::fromParts(Int128 coefficient, int scale)
{
    const u128 mag = magnitude(coefficient);
    if (scale >= 0 && scale <= kMaxScale && mag < kLimit) {
        Decimal d;
        d.m_coefficient = coefficient;
        d.m_scale = scale;
        return d;
    }
    return fitted(coefficient < 0, U256::from(mag), scale);
}

QString Decimal::toString(QChar decimalSeparator) const
{
    // At most 29 characters are written: 28 digits, or one zero before 28 places.
    char digits[48];
    u128 mag = magnitude(m_coefficient);
    int n = 0;
    do {
        digits[n++] = char('0' + int(mag % 10));
        mag /= 10;
    } while (mag != 0);
    // Pads until there is a digit before the separator: 5 with scale 2 collects three digits and
    // prints as 0.05.
    while (n <= m_scale)
        digits[n++] = '0';
    QString out;
    out.reserve(n + 2);
    if (m_coefficient < 0)
        out.append(QLatin1Char('-'));
    for (int i = n - 1; i >= 0; --i) {
        out.append(QLatin1Char(digits[i]));
        // Digits are stored lowest first, so index m_scale is the units digit and the separator
        // follows it. With scale 0 that is the last digit, and no separator is written.
        if (i == m_scale && i != 0)
            out.append(decimalSeparator);
    }
    return out;
}

QString Decimal::toFixed(int places, QChar decimalSeparator, RoundingMode mode) const
{
    // Padded as text: a value with 28 digits still shows with more places than it holds.
    const Decimal rounded = round(places, mode);
    QString text = rounded.toString(decimalSeparator);
    // round returns a shorter fraction unpadded, so the zeros are added here: 1.5 to three places
    // gets "00", and 7 to two places gets the separator first.
    if (rounded.m_scale < places) {
        if (rounded.m_scale == 0 && places > 0)
            text.append(decimalSeparator);
        text.append(QString(places - rounded.m_scale, QLatin1Char('0')));
    }
    return text;
}

Decimal Decimal::round(int places, RoundingMode mode) const
{
    if (places < 0 || places > kMaxScale)
        throw DecimalError("Decimal places out of range");
    // Only ever takes places away: 1.5 rounded to three places keeps scale 1. Callers that need
    // the zeros use rescaled or toFixed.
    if (places >= m_scale)
        return *this;
    U256 mag = U256::from(magnitude(m_coefficient));
    roundMagnitude(mag, m_scale - places, mode, m_coefficient < 0);
    // A carry can reach 10^28 only from 28 nines, which needs more places than are kept.
    return fromParts(signedOf(m_coefficient < 0, mag.low()), places);
}

// Gives equal values one form: 1.500 becomes 15 with scale 1, and a zero of any scale becomes 0
// with scale 0. qHash depends on this.
Decimal Decimal::normalized() const
{
    i128 c = m_coefficient;
    int s = m_scale;
    while (s > 0 && c % 10 == 0) {
        c /= 10;
        --s;
    }
    return fromParts(c, c == 0 ? 0 : s);
}

Decimal Decimal::rescaled(int places) const
{
    if (places < 0 || places > kMaxScale)
        throw DecimalError("Decimal places out of range");
    if (places == m_scale)
        return *this;
    if (places > m_scale) {
        const u128 mag = magnitude(m_coefficient);
        const u128 factor = kPow10[places - m_scale];
        // Tested by division before multiplying, because 28 digits times 10^28 would wrap a u128.
        if (mag != 0 && mag > (kLimit - 1) / factor)
            overflow();
        return fromParts(signedOf(m_coefficient < 0, mag * factor), places);
    }
    const u128 divisor = kPow10[m_scale - places];
    if (magnitude(m_coefficient) % divisor != 0)
        throw DecimalError(QStringLiteral("%1 does not fit in %2 places").arg(toString()).arg(places).toStdString());
    return fromParts(m_coefficient / i128(divisor), places);
}

double Decimal::toDouble() const
{
    // Reading the text back gives the nearest double in one rounding; dividing a converted
    // coefficient by a power of ten would round more than once.
    const QByteArray text = toString().toLatin1();
    double value = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}

std::int64_t Decimal::truncToInt64() const
{
    // Integer division cuts towards zero, so -2.7 gives -2. The range is checked in 128 bits,
    // before the narrowing could lose anything.
    const i128 whole = m_coefficient / i128(kPow10[m_scale]);
    if (whole > std::numeric_limits<std::int64_t>::max() || whole < std::numeric_limits<std::int64_t>::min())
        throw DecimalError(QStringLiteral("%1 does not fit in a 64-bit integer").arg(toString()).toStdString());
    return std::int64_t(whole);
}

std::int64_t Decimal::toInt64() const
{
    // Zeros after the separator are fine: 5.00 gives 5, while 5.01 throws.
    if (m_coefficient % i128(kPow10[m_scale]) != 0)
        throw DecimalError(QStringLiteral("%1 is not a whole number").arg(toString()).toStdString());
    return truncToInt64();
}

Decimal Decimal::abs() const
{
    return fromParts(i128(magnitude(m_coefficient)), m_scale);
}

Decimal Decimal::operator-() const
{
    return fromParts(-m_coefficient, m_scale);
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    if (a.m_scale == b.m_scale) {
        const i128 sum = a.m_coefficient + b.m_coefficient; // both below 10^28: no overflow
        // A sum of 29 digits is not refused here: the wide path below may still fit it by rounding
        // off a fraction digit.
        if (magnitude(sum) < kLimit)
            return Decimal::fromParts(sum, a.m_scale);
    }
    // Both sides are brought to the larger scale: 1.5 + 0.25 becomes 150 + 25, with scale 2.
    const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    U256 ma = U256::from(magnitude(a.m_coefficient));
    U256 mb = U256::from(magnitude(b.m_coefficient));
    (void)ma.mulPow10(scale - a.m_scale); // at most 10^56: fits
    (void)mb.mulPow10(scale - b.m_scale);
    const bool na = a.m_coefficient < 0;
    const bool nb = b.m_coefficient < 0;
    if (na == nb) {
        ma.add(mb);
        return fitted(na, ma, scale);
    }
    // With different signs the smaller magnitude is taken from the larger, as sub cannot go below
    // zero, and the result has the larger one's sign.
    const int cmp = ma.compare(mb);
    // The zero keeps the common scale: 1.50 - 1.5 gives 0.00.
    if (cmp == 0)
        return Decimal::fromParts(0, scale);
    if (cmp > 0) {
        ma.sub(mb);
        return fitted(na, ma, scale);
    }
    mb.sub(ma);
    return fitted(nb, mb, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    const bool negative = (a.m_coefficient < 0) != (b.m_coefficient < 0);
    const U256 product = U256::mul(magnitude(a.m_coefficient), magnitude(b.m_coefficient));
    if (product.isZero())
        return Decimal::fromParts(0, std::min(a.m_scale + b.m_scale, Decimal::kMaxScale));
    // The full product, below 10^56, is rounded only once. Trailing zeros stay: 1.25 * 0.10 is
    // 1250 with scale 4.
    return fitted(negative, product, a.m_scale + b.m_scale);
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (b.m_coefficient == 0)
        throw DecimalError("Decimal division by zero");
    const bool negative = (a.m_coefficient < 0) != (b.m_coefficient < 0);
    const u128 A = magnitude(a.m_coefficient);
    const u128 B = magnitude(b.m_coefficient);
    // value = A/B * 10^e; the quotient's decimal expansion is generated digit by digit.
    const int e = b.m_scale - a.m_scale;
    // After f steps c stands for c * 10^(e-f), a scale of f - e. At least fMin steps keep that
    // scale from going negative, and at most fMax keep it within 28.
    const int fMin = e > 0 ? e : 0;
    const int fMax = Decimal::kMaxScale + e;
    u128 c = A / B;
    u128 r = A % B;
    int f = 0;
    while (f < fMin || (r != 0 && f < fMax && c < kPow10[Decimal::kMaxDigits - 1])) {
        // Reached only in the steps that must be made, when c has 28 digits already; one more
        // would not fit.
        if (c >= kPow10[Decimal::kMaxDigits - 1])
            overflow();
        r *= 10;
        c = c * 10 + r / B;
        r %= B;
        ++f;
    }
    int scale = f - e;
    if (r != 0) {
        // One more digit, plus whether anything remains after it, decides half-even: 2/3 stops at
        // 28 sixes, the next digit is 6, and the last kept digit becomes 7.
        r *= 10;
        const u128 next = r / B;
        const bool more = (r % B) != 0;
        if (next > 5 || (next == 5 && (more || (c & 1) != 0)))
            ++c;
        // The unit just added turned 28 nines into 10^28. One place is given up for it, if there
        // is one.
        if (c >= kLimit) {
            if (scale == 0)
                overflow();
            c /= 10;
            --scale;
        }
    } else {
        const int preferred = a.m_scale - b.m_scale > 0 ? a.m_scale - b.m_scale : 0;
        while (scale > preferred && c % 10 == 0) {
            c /= 10;
            --scale;
        }
    }
    if (c == 0)
        return Decimal::fromParts(0, scale);
    return Decimal::fromParts(signedOf(negative, c), scale);
}

// Rounds once, from the quotient itself, to exactly the places asked for. operator/ followed by
// round would round twice and could differ near a half.
Decimal Decimal::divide(const Decimal& a, const Decimal& b, int places, RoundingMode mode)
{
    if (b.m_coefficient == 0)
        throw DecimalError("Decimal division by zero");
    if (places < 0 || places > kMaxScale)
        throw DecimalError("Decimal places out of range");
    const bool negative = (a.m_coefficient < 0) != (b.m_coefficient < 0);
    const u128 A = magnitude(a.m_coefficient);
    const u128 B = magnitude(b.m_coefficient);
    // floor(A/B * 10^g), with ten digits more than the result keeps, so every mode sees what it needs.
    const int e = b.m_scale - a.m_scale;
    const int F = places + e + 10;
    const int g = F > 0 ? F : 0;
    // For 10 / 3 to two places g is 12, so c becomes 3333333333333; dropping ten digits leaves
    // 333, which is 3.33.
    const int drop = g - places - e; // 10, or more when the quotient has fewer places than asked
    U256 c = U256::from(A / B);
    u128 r = A % B;
    const U256 bound = U256::mul(kLimit, kPow10[11]); // beyond this the kept part cannot fit
    for (int i = 0; i < g; ++i) {
        r *= 10;
        (void)c.mulSmall(10);
        (void)c.addSmall(std::uint64_t(r / B));
        r %= B;
        // c never shrinks in this loop, so stopping early is right, and it also keeps c far from
        // the 256-bit limit.
        if (c.compare(bound) > 0)
            overflow();
    }
    // A remainder left after the last step is passed on as the sticky mark, so a quotient just
    // above a half is not taken for a tie.
    roundMagnitude(c, drop, mode, negative, r != 0);
    if (!c.below(kLimit))
        overflow();
    return fromParts(signedOf(negative, c.low()), places);
}

namespace {

// One section of a display format, read once: placeholders, the decimal point, literals.
struct FormatLayout {
    enum class Kind { Zero, Hash, Point, Literal };
    struct Token {
        Kind kind;
        QString literal;
    };
    QList<Token> tokens;
    int integerPlaceholders = 0;
    int minIntegerDigits = 0; // placeholders from the first integer "0" up to the point
    int decimals = 0;
    int minDecimals = 0;      // up to the last fraction "0"
    bool grouping = false;
};

// Cuts the pattern at each ";" outside quotes. The quotes stay in the pieces, since readLayout
// needs them to find the literals.
QList<QStringView> splitSections(QStringView pattern)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    sections.append(pattern.mid(start));
    return sections;
}

FormatLayout readLayout(QStringView section)
{
    FormatLayout layout;
    bool afterPoint = false;
    bool seenIntegerZero = false;
    auto literal = [&layout](QStringView text) {
        if (!layout.tokens.isEmpty() && layout.tokens.last().kind == FormatLayout::Kind::Literal)
            layout.tokens.last().literal.append(text);
        else
            layout.tokens.append({FormatLayout::Kind::Literal, text.toString()});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = section.indexOf(c, i + 1);
            // Without a closing quote, the rest of the section is literal text.
            const qsizetype stop = close < 0 ? section.size() : close;
            literal(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            const bool zero = c == u'0';
            layout.tokens.append({zero ? FormatLayout::Kind::Zero : FormatLayout::Kind::Hash, {}});
            if (afterPoint) {
                ++layout.decimals;
                // The last "0" sets the minimum, and any "#" before it counts too: "0.0#" shows
                // one or two places, "0.#0" always two.
                if (zero)
                    layout.minDecimals = layout.decimals;
            } else {
                ++layout.integerPlaceholders;
                if (zero)
                    seenIntegerZero = true;
                // Every placeholder from the first "0" on counts, a later "#" as well: "#,##0"
                // needs one digit, "0##" needs three.
                if (seenIntegerZero)
                    ++layout.minIntegerDigits;
            }
        } else if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                layout.tokens.append({FormatLayout::Kind::Point, {}});
            }
        } else if (c == u',') {
            // A comma turns on grouping wherever it stands and prints nothing itself; render
            // places the separators by counting digits.
            layout.grouping = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size()
                   && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            throw DecimalError("Scientific display formats are not supported");
        } else {
            literal(section.mid(i, 1));
        }
    }
    return layout;
}

QString render(const FormatLayout& layout, const Decimal& magnitudeValue, bool minus)
{
    const QString plain = magnitudeValue.toFixed(layout.decimals, QLatin1Char('.'), RoundingMode::HalfUp);
    const qsizetype point = plain.indexOf(u'.');
    QString integerDigits = point < 0 ? plain : plain.left(point);
    QString fractionDigits = point < 0 ? QString() : plain.mid(point + 1);
    // A lone zero is shown only where the pattern has an integer "0": 0.5 gives ",5" with "#.##"
    // and "0,5" with "0.##".
    if (integerDigits == u"0")
        integerDigits.clear();
    while (integerDigits.size() < layout.minIntegerDigits)
        integerDigits.prepend(u'0');
    // Zeros that only a "#" stands for are taken off the end, so 2.50 shows as "2,5" with "0.##".
    while (fractionDigits.size() > layout.minDecimals && fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);

    QString out;
    if (minus)
        out.append(u'-');
    const qsizetype length = integerDigits.size();
    const qsizetype excess = length - layout.integerPlaceholders;
    auto putInteger = [&](qsizetype from, qsizetype to) { // digits [from, to) of the integer part
        for (qsizetype i = std::max<qsizetype>(from, 0); i < to; ++i) {
            // Groups are counted from the right-hand end: with seven digits a "." goes before the
            // second and the fifth.
            if (layout.grouping && i > 0 && (length - i) % 3 == 0)
                out.append(u'.');
            out.append(integerDigits[i]);
        }
    };
    int integerSeen = 0;
    int fractionSeen = 0;
    bool afterPoint = false;
    for (const auto& token : layout.tokens) {
        switch (token.kind) {
        case FormatLayout::Kind::Literal:
            out.append(token.literal);
            break;
        case FormatLayout::Kind::Point:
            afterPoint = true;
            // The comma depends on the digits that are left, so 5 with "0.##" shows as "5" with no
            // comma after it.
            if (!fractionDigits.isEmpty())
                out.append(u',');
            break;
        case FormatLayout::Kind::Zero:
        case FormatLayout::Kind::Hash:
            if (afterPoint) {
                if (fractionSeen < fractionDigits.size())
                    out.append(fractionDigits[fractionSeen]);
                ++fractionSeen;
            } else {
                // The first placeholder takes every digit the format has no room for.
                const qsizetype index = integerSeen + excess;
                // For 1234567 with "#,##0" excess is 3: the first placeholder prints "1.234" and
                // the other three print ".5", "6" and "7". For 5 excess is -3, so the first three
                // placeholders have negative positions and print nothing.
                putInteger(integerSeen == 0 ? 0 : index, index + 1);
                ++integerSeen;
            }
            break;
        }
    }
    return out;
}

} // namespace

struct DecimalFormat::Layouts {
    FormatLayout first;
    std::optional<FormatLayout> negative, zero;   // the sections after the first, when not empty
};

DecimalFormat::DecimalFormat(QStringView pattern)
{
    // An empty pattern leaves m_layouts null, which apply takes as the plain form without trailing
    // zeros.
    if (pattern.isEmpty())
        return;
    const QList<QStringView> sections = splitSections(pattern);
    auto layouts = std::make_shared<Layouts>();
    layouts->first = readLayout(sections[0]);
    if (sections.size() >= 2 && !sections[1].isEmpty())
        layouts->negative = readLayout(sections[1]);
    if (sections.size() >= 3 && !sections[2].isEmpty())
        layouts->zero = readLayout(sections[2]);
    m_layouts = std::move(layouts);
}

QString DecimalFormat::apply(const Decimal& value) const
{
    if (!m_layouts)
        return value.normalized().toString(QLatin1Char(','));
    const Layouts& l = *m_layouts;
    const Decimal magnitudeValue = value.abs();
    // Zero is judged after rounding to the first section's places, so -0.004 with "0.00" shows as
    // "0,00" and not with a minus.
    if (magnitudeValue.round(l.first.decimals, RoundingMode::HalfUp).isZero())
        return render(l.zero ? *l.zero : l.first, magnitudeValue, false);
    if (value.isNegative())
        return l.negative ? render(*l.negative, magnitudeValue, false) : render(l.first, magnitudeValue, true);
    return render(l.first, magnitudeValue, false);
}

QString Decimal::format(QStringView pattern) const { return DecimalFormat(pattern).apply(*this); }

namespace {

// Compares |a| * 10^-sa with |b| * 10^-sb.
int compareMagnitudes(u128 ma, int sa, u128 mb, int sb)
{
    if (sa == sb)
        return ma == mb ? 0 : (ma < mb ? -1 : 1);
    U256 wa = U256::from(ma);
    U256 wb = U256::from(mb);
    // Multiplying the side with fewer places brings both to one scale. The results stay at or
    // below 10^56, so they fit.
    if (sa < sb)
        (void)wa.mulPow10(sb - sa);
    else
        (void)wb.mulPow10(sa - sb);
    return wa.compare(wb);
}

} // namespace

// Compares by value: 1.50 and 1.5 are equal although they are stored differently. Different signs
// settle it without any scaling.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int sa = a.sign();
    const int sb = b.sign();
    if (sa != sb)
        return sa < sb ? std::strong_ordering::less : std::strong_ordering::greater;
    if (sa == 0)
        return std::strong_ordering::equal;
    int cmp = compareMagnitudes(magnitude(a.m_coefficient), a.m_scale, magnitude(b.m_coefficient), b.m_scale);
    // Of two negative numbers, the one with the larger magnitude is the smaller.
    if (sa < 0)
        cmp = -cmp;
    return cmp < 0 ? std::strong_ordering::less : (cmp > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    return (a <=> b) == 0;
}

size_t qHash(const Decimal& d, size_t seed) noexcept
{
    // Equal values must hash alike, and 1.50 == 1.5 holds, so the hash is taken from the
    // normalized form.
    const Decimal n = d.normalized();
    const u128 c = u128(n.coefficient());
    return qHashMulti(seed, std::uint64_t(c), std::uint64_t(c >> 64), n.scale());
}

QDebug operator<<(QDebug debug, const Decimal& d)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Decimal(" << d.toString() << ')';
    return debug;
}

} // namespace kiv::platform
