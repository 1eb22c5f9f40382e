#pragma once
// The short number format for coin amounts on every screen: whole coins below 1000, then two
// decimals at most with a suffix ("1.5k", "12.35k", "2.35m", "3.2b").
//
//   below 1000                 the whole number not above it (999.9 → "999", −0.5 → "-1")
//   above 1000, below 10^6     the thousands rounded to 2 decimals, then "k"
//   above 10^6, below 10^9     millions, "m"
//   above 10^9, below 10^12    billions, "b"
//   anything else              the float's general text (exactly 1000 → "1000", 10^9 → "1E+09")
//
// The bounds are strict, so the round numbers themselves keep their plain text. The quotient is
// computed in double precision and rounded half to even (12345 → "12.34k"); rounding may reach the
// next unit without changing the suffix (999999 → "1000k").
#include <string>

namespace Torvex {

class NumberConverter {
 public:
  NumberConverter() = delete;

  static std::string Convert(float num);
};

}  // namespace Torvex
