// Every torvex command reads its words the same way: --help, --opt value and --opt=value, one form of error.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/cli/prefs_command.h"
#include "app/cli/validate_command.h"
#include "app/sim/autoplay.h"
#include "app/sim/sim_runner.h"
#include "tests/support/scratch_dir.h"

namespace {

using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

// The name is both the word typed after torvex and the text expected in the command's usage and
// errors.
struct Named {
  const char* name;
  Command run;
};

// A command added to this table is covered by the first test without further code.
const Named kCommands[] = {
    {"sim", app::sim::RunSimCommand},
    {"autoplay", app::sim::RunAutoplayCommand},
    {"validate", [](const auto& a, auto& o, auto& e) { return RunValidateCommand(a, o, e); }},
    {"prefs", RunPrefsCommand},
};

TEST(CommandLine, EveryCommandHasHelpAndTheSameErrors) {
  for (const Named& command : kCommands) {
    // Adds the command's name to a failure message, as the same checks run for each entry.
    SCOPED_TRACE(command.name);
    const std::string prefix = std::string("torvex ") + command.name + ": ";
    std::ostringstream out, err;
    // Help is a success: exit code 0, text on the output stream, nothing on the error stream.
    EXPECT_EQ(command.run({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find(std::string("usage: torvex ") + command.name), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("--help"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");

    // Fresh streams, so the help text cannot satisfy the checks on the error.
    std::ostringstream out2, err2;
    EXPECT_EQ(command.run({"--no-such-option", "dump"}, out2, err2), 2);
    // rfind with position 0 can match only at the start, so this tests that the error begins with
    // the prefix.
    EXPECT_EQ(err2.str().rfind(prefix, 0), 0u) << err2.str();
    EXPECT_NE(err2.str().find("not expected: "), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find("--no-such-option"), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find("usage: torvex"), std::string::npos);
  }
}

TEST(CommandLine, OptionValuesMayFollowAnEqualsSignOrAWord) {
  const torvex_test::ScratchDir dir("torvex-cli");
  const std::string data = (dir.path() / "profile").string();
  std::ostringstream out, err;
  // The option stands before the words here and after them in the next call, so both places are
  // tested along with both spellings. ASSERT stops the test, as reading the value back makes sense
  // only once it is stored.
  ASSERT_EQ(RunPrefsCommand({"--data-dir=" + data, "set", "Coins", "int", "7"}, out, err), 0) << err.str();
  ASSERT_EQ(RunPrefsCommand({"get", "Coins", "--data-dir", data}, out, err), 0) << err.str();
  // Both calls share `out`, so this also shows that `set` printed nothing there.
  EXPECT_EQ(out.str(), "7\n");

  // A zero in the equals form and a non-number in the word form must be refused alike, with code 2
  // and an error naming the option.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--levels=0"}, std::vector<std::string>{"--levels", "many"}}) {
    std::ostringstream o, e;
    EXPECT_EQ(app::sim::RunAutoplayCommand(args, o, e), 2);
    EXPECT_EQ(e.str().rfind("torvex autoplay: --levels: ", 0), 0u) << e.str();
  }
}

}  // namespace
