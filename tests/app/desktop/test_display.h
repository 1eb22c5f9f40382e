#pragma once
// A display for the tests that open a window: the one in $DISPLAY when it can give OpenGL 3.3, else a
// private Xvfb server started for this test program (and stopped when it exits). Tests call
// RequireDisplay() and skip, saying why, when neither works.
#include <string>

namespace app::desktop::testing {

// True when a window with an OpenGL 3.3 context can be opened; otherwise `why` says what is missing.
bool EnsureDisplay(std::string& why);

}  // namespace app::desktop::testing

#define TORVEX_REQUIRE_DISPLAY()                                                 \
  do {                                                                           \
    std::string torvex_display_why;                                              \
    if (!::app::desktop::testing::EnsureDisplay(torvex_display_why)) {           \
      GTEST_SKIP() << "no display for the window tests: " << torvex_display_why; \
    }                                                                            \
  } while (false)
