#pragma once
// The general numeric text: a number rounded to a given count of significant digits, written
// without trailing zeros, in scientific notation ("1E+09", "1.5E-07") once the decimal exponent
// reaches that count or falls to −5, and plainly otherwise ("12.35", "0.0001"). Digits are
// rounded half away from zero. Not-a-number reads "NaN", infinities "Infinity" and "-Infinity",
// and zero of either sign "0". The decimal separator is always ".".
#include <string>

namespace Torvex {

// 7 significant digits: the text of a 32-bit float.
std::string GeneralFormat(float value);
// 15 significant digits: the text of a double.
std::string GeneralFormat(double value);
std::string GeneralFormat(double value, int significantDigits);

}  // namespace Torvex
