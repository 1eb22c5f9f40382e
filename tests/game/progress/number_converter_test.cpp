#include "game/progress/number_converter.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/progress/general_format.h"

namespace Torvex {
namespace {

struct ConvertCase {
  float num;
  const char* text;
};

TEST(NumberConverterTest, ShortFormat) {
  const ConvertCase cases[] = {
      // below 1000: the whole number not above
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.5f, "0"},
      {7.0f, "7"},
      {140.0f, "140"},
      {999.9f, "999"},
      {999.99f, "999"},
      {-0.5f, "-1"},
      {-1500.0f, "-1500"},
      {-1e9f, "-1E+09"},
      // exactly 1000 keeps its plain text; just above is thousands
      {1000.0f, "1000"},
      {1000.5f, "1k"},
      {1500.0f, "1.5k"},
      // ties of the hundredths go to even; near-ties follow the double quotient
      {1125.0f, "1.12k"},
      {1375.0f, "1.38k"},
      {12345.0f, "12.34k"},
      {12355.0f, "12.36k"},
      {1015.0f, "1.01k"},  // 1.015 is a little below as a double
      {12346.0f, "12.35k"},
      {999999.0f, "1000k"},
      // millions
      {1000000.0f, "1000000"},
      {1234567.0f, "1.23m"},
      {2500000.0f, "2.5m"},
      {2350000.0f, "2.35m"},
      {999999936.0f, "1000m"},  // the largest float below 10^9
      {999999999.0f, "1E+09"},  // is the float 10^9 itself
      // billions
      {1000000000.0f, "1E+09"},
      {3200000000.0f, "3.2b"},
      {999999995904.0f, "1000b"},  // the float nearest 10^12 lies below it
      // 10^12 and above keep the float text
      {1000000061440.0f, "1E+12"},
      {1.5e13f, "1.5E+13"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const ConvertCase& c : cases) {
    EXPECT_EQ(NumberConverter::Convert(c.num), c.text) << "for " << c.num;
  }
}

struct FormatCase {
  double value;
  int digits;
  const char* text;
};

TEST(GeneralFormatTest, SignificantDigitsAndNotation) {
  const FormatCase cases[] = {
      {0.0, 7, "0"},
      {1.0, 7, "1"},
      {0.1f, 7, "0.1"},  // the float's digits past the seventh are not shown
      {12.35, 15, "12.35"},
      {1234567.0, 7, "1234567"},
      {12345678.0, 7, "1.234568E+07"},
      {9999999.0, 7, "9999999"},
      {99999995.0, 7, "1E+08"},  // rounding carries into a new digit
      {1234567.5, 7, "1234568"},
      {1234568.5, 7, "1234569"},  // half away from zero
      {-2.5, 1, "-3"},
      {0.0001, 7, "0.0001"},
      {0.00001, 7, "1E-05"},
      {0.000012345, 7, "1.2345E-05"},
      {1e100, 15, "1E+100"},
      {123456789012345.0, 15, "123456789012345"},
      {1234567890123456.0, 15, "1.23456789012346E+15"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(GeneralFormat(c.value, c.digits), c.text) << "for " << c.value << " at " << c.digits;
  }
  EXPECT_EQ(GeneralFormat(1e9f), "1E+09");
  EXPECT_EQ(GeneralFormat(0.1), "0.1");
}

}  // namespace
}  // namespace Torvex
