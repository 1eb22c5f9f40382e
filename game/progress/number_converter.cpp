#include "game/progress/number_converter.h"

#include <cmath>

#include "game/progress/general_format.h"

namespace Torvex {
namespace {

// `value` / `unit` to two decimals, ties to even (the default rounding mode of nearbyint).
std::string Scaled(double value, double unit, const char* suffix) {
  const double rounded = std::nearbyint(value / unit * 100.0) / 100.0;
  return GeneralFormat(rounded) + suffix;
}

}  // namespace

std::string NumberConverter::Convert(float num) {
  const double wide = num;
  if (num < 1000.0f) return GeneralFormat(std::floor(num));
  if (wide > 1e3 && wide < 1e6) return Scaled(wide, 1e3, "k");
  if (wide > 1e6 && wide < 1e9) return Scaled(wide, 1e6, "m");
  if (wide > 1e9 && wide < 1e12) return Scaled(wide, 1e9, "b");
  return GeneralFormat(num);
}

}  // namespace Torvex
