/*
 * Turns a number into short decimal text by working on its digits as characters. GeneralFormat
 * settles the special values and the sign, RoundedDigits cuts the magnitude to the wanted digits,
 * and the resulting exponent selects Scientific or Plain.
 */
#include "game/progress/general_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Torvex {
namespace {

// Enough digits to hold every float exactly and to round any value of the game's range correctly
// at up to 15 places.
constexpr int kExactDigits = 120;

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros, at least one
  int exponent = 0;    // of the first digit: value = 0.d1d2... × 10^(exponent + 1)
};

// Needs a finite magnitude, since the scan below stops only at the 'e', and significantDigits from
// 1 to 120, since the digit after the last kept one is read.
Decimal RoundedDigits(double magnitude, int significantDigits) {
  char buffer[kExactDigits + 16];
  std::snprintf(buffer, sizeof buffer, "%.*e", kExactDigits, magnitude);
  // buffer is "d.ddd…e±XX".
  std::string all;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all += *p;
  }
  Decimal result;
  result.exponent = std::atoi(p + 1);
  result.digits = all.substr(0, static_cast<std::size_t>(significantDigits));
  // One digit decides the rounding. The carry runs left through nines: 999.5 to 3 digits is "999"
  // followed by 5, which becomes "000".
  if (all[static_cast<std::size_t>(significantDigits)] >= '5') {
    int i = significantDigits - 1;
    for (; i >= 0; --i) {
      if (result.digits[static_cast<std::size_t>(i)] != '9') {
        ++result.digits[static_cast<std::size_t>(i)];
        break;
      }
      result.digits[static_cast<std::size_t>(i)] = '0';
    }
    // All kept digits were nines, so a leading 1 goes in, the last zero goes out to keep the
    // count, and the exponent rises: 999.5 ends as 1 × 10^3.
    if (i < 0) {
      result.digits.insert(result.digits.begin(), '1');
      result.digits.pop_back();
      ++result.exponent;
    }
  }
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

std::string Scientific(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
  const int magnitude = std::abs(d.exponent);
  text += d.exponent < 0 ? "E-" : "E+";
  // The exponent has at least two digits: 9 is written "09", 12 stays "12".
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

std::string Plain(const Decimal& d) {
  // Exponent −3 with digits "25" gives two zeros after the point: "0.0025".
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  const std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
  // Trimmed zeros before the point are put back: digits "12" with exponent 3 give "1200".
  if (d.digits.size() <= whole) return d.digits + std::string(whole - d.digits.size(), '0');
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

}  // namespace

std::string GeneralFormat(double value, int significantDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  const Decimal d = RoundedDigits(std::fabs(value), significantDigits);
  // Tested on the exponent after rounding, so 999.5 to 3 digits counts as 10^3 and reads "1E+03".
  const std::string body = d.exponent >= significantDigits || d.exponent <= -5 ? Scientific(d) : Plain(d);
  return value < 0 ? std::string("-").append(body) : body;
}

std::string GeneralFormat(float value) { return GeneralFormat(static_cast<double>(value), 7); }

std::string GeneralFormat(double value) { return GeneralFormat(value, 15); }

}  // namespace Torvex
