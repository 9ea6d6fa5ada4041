#pragma once
// Decimal digits of doubles the way our class library formats floats: the
// value is first written with 18 significant digits, and every later rounding
// works on those digits, half away from zero. Shared by FloatToStr,
// FormatFloat and Format; not for callers outside the platform layer.
#include <string>

namespace decimal_text
{

// |value| = 0.Digits x 10^Point, without leading or trailing zeros;
// Digits is empty for zero.
struct TDecimal
{
    bool Negative = false;
    std::string Digits;
    int Point = 0;
};

// A finite value with at most 18 significant digits.
TDecimal Decimal18(double value);

// Keeps the first `count` significant digits (count >= 1).
void RoundToSignificant(TDecimal& decimal, int count);
// Keeps the digits down to the `decimals`-th place after the point.
void RoundToDecimals(TDecimal& decimal, long long decimals);

// "NAN", "INF" or "-INF"; empty for a finite value.
std::string NonFiniteText(double value);

// Fixed-point text of a decimal already rounded to `decimals` places: a minus
// unless the value is zero, at least minIntDigits integer digits, exactly
// `decimals` decimals after the separator (none and no separator for 0), and
// the thousands separator between groups of three when it is not 0.
std::string FixedText(const TDecimal& decimal, long long minIntDigits, long long decimals,
                      char separator, char thousands);

// The general form: fixed point while the decimal exponent is from -5 to
// precision - 1, otherwise "1.5E-7" style; trailing zeros dropped.
std::string GeneralText(double value, int precision, char separator);

// "-d.dddE+ddd" with `precision` significant digits and an exponent of at
// least three digits.
std::string ExponentText(double value, int precision, char separator);

} // namespace decimal_text
