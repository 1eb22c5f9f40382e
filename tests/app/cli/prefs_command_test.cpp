// `torvex prefs`, driven through its command function against a temporary data directory.
#include "app/cli/prefs_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "engine/prefs/sqlite_prefs_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// The option goes in front of the caller's words because they may contain "--", after which it
// would be read as a plain argument.
Outcome RunIn(const fs::path& dataDir, std::vector<std::string> args) {
  args.insert(args.begin(), {"--data-dir", dataDir.string()});
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunPrefsCommand(args, out, err);
  return {code, out.str(), err.str()};
}

class PrefsCommand : public ::testing::Test {
 protected:
  Outcome Run(std::vector<std::string> args) { return RunIn(dir_.Path(), std::move(args)); }
  bool StoreExists() const { return fs::exists(engine::PrefsFilePath(dir_.Path())); }

  // Each Run in a test works on this same directory, which is how a get sees what an earlier set
  // stored.
  prefs_test::TempDir dir_;
};

TEST_F(PrefsCommand, SetThenGetGivesTheValueBack) {
  struct Case {
    const char* type;
    const char* value;
    const char* printed;
  };
  // The printed form comes from the stored number, not from the typed text: -2.5e-3 comes back as
  // -0.0025. All cases reuse one key, so a set also has to replace a value of another type.
  const Case cases[] = {
      {"int", "42", "42"},     {"int", "-2147483648", "-2147483648"}, {"float", "0.1", "0.1"},
      {"float", "140", "140"}, {"float", "-2.5e-3", "-0.0025"},       {"text", "Level3", "Level3"},
      {"text", "", ""},        {"text", "two words", "two words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    const Outcome set = Run({"set", "Key", c.type, c.value});
    // A failed set must end the test here, or the get would read the value of the case before.
    ASSERT_EQ(set.code, 0) << set.err;
    const Outcome get = Run({"get", "Key"});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.printed) + "\n");
  }
}

TEST_F(PrefsCommand, SetWritesTheGamesStore) {
  ASSERT_EQ(Run({"set", "HighestLevel", "int", "7"}).code, 0);
  ASSERT_EQ(Run({"set", "Coins", "float", "12.5"}).code, 0);
  // Opening the file with the engine's store instead of a get shows that the command writes where
  // and how the engine reads. 12.5 has an exact binary form, so the float can be compared for
  // equality.
  engine::SqlitePrefsOpenResult opened = engine::OpenSqlitePrefsFile(engine::PrefsFilePath(dir_.Path()));
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_EQ(opened.store->GetInt("HighestLevel"), 7);
  EXPECT_EQ(opened.store->GetFloat("Coins"), 12.5f);
}

TEST_F(PrefsCommand, DumpPrintsOneEscapedLinePerKeySortedByKey) {
  Run({"set", "LevelToLoad", "text", "Level2"});
  Run({"set", "Coins", "float", "140.5"});
  Run({"set", "Bullet2", "int", "1"});
  Run({"set", "Bullet10", "int", "0"});
  // The literal holds a real tab, a real newline and one backslash. The dump must turn each into a
  // two-character escape, or the tab-separated line would break apart.
  Run({"set", "Note", "text", "tab\there\nnext line \\ end"});
  const Outcome dump = Run({"dump"});
  EXPECT_EQ(dump.code, 0) << dump.err;
  // Keys sort as text, not by number: Bullet10 comes before Bullet2 because '1' is less than '2'.
  EXPECT_EQ(dump.out,
            "Bullet10\tint\t0\n"
            "Bullet2\tint\t1\n"
            "Coins\tfloat\t140.5\n"
            "LevelToLoad\ttext\tLevel2\n"
            "Note\ttext\ttab\\there\\nnext line \\\\ end\n");
}

TEST_F(PrefsCommand, GetOfAnAbsentKeyFailsWithAClearMessage) {
  // Another key is stored first, so the store exists and only the wanted key is absent.
  Run({"set", "Coins", "int", "3"});
  const Outcome get = Run({"get", "HighestLevel"});
  EXPECT_EQ(get.code, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_NE(get.err.find("no preference named \"HighestLevel\""), std::string::npos) << get.err;
}

TEST_F(PrefsCommand, ResetDeletesEveryPreference) {
  Run({"set", "Coins", "int", "3"});
  Run({"set", "LevelToLoad", "text", "Level9"});
  EXPECT_EQ(Run({"reset"}).code, 0);
  EXPECT_EQ(Run({"dump"}).out, "");
  EXPECT_EQ(Run({"get", "Coins"}).code, 1);
}

TEST_F(PrefsCommand, BadValuesAreRefusedAndChangeNothing) {
  Run({"set", "Key", "int", "5"});
  struct Case {
    const char* type;
    const char* value;
    const char* says;
  };
  // 2147483648 is one more than the largest 32-bit int, and 1e99 is far above the largest float,
  // about 3.4e38. The cases " 7" and "12x" show that the whole text must be the number, with
  // nothing before or after it.
  const Case cases[] = {
      {"int", "12x", "not a whole number"},    {"int", "1.5", "not a whole number"},
      {"int", "", "not a whole number"},       {"int", " 7", "not a whole number"},
      {"int", "2147483648", "out of range"},   {"int", "-99999999999", "out of range"},
      {"float", "abc", "not a number"},        {"float", "1,5", "not a number"},
      {"float", "nan", "not a finite number"}, {"float", "inf", "not a finite number"},
      {"float", "1e99", "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.value + "'");
    const Outcome set = Run({"set", "Key", c.type, c.value});
    EXPECT_EQ(set.code, 2);
    EXPECT_NE(set.err.find(std::string("\"") + c.value + "\""), std::string::npos) << set.err;
    EXPECT_NE(set.err.find(c.says), std::string::npos) << set.err;
  }
  // A text that is not UTF-8 is refused, and the message shows it without the raw byte.
  const Outcome text = Run({"set", "LevelToLoad", "text",
                            "Level\xff"
                            "1"});
  EXPECT_EQ(text.code, 2);
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. The literal is split before the 1
  // because a hex escape swallows all hex digits that follow it.
  EXPECT_NE(text.err.find("\"Level\xEF\xBF\xBD"
                          "1\" is not UTF-8 text"),
            std::string::npos)
      << text.err;
  EXPECT_EQ(Run({"get", "LevelToLoad"}).code, 1);
  EXPECT_EQ(Run({"get", "Key"}).out, "5\n");
}

TEST_F(PrefsCommand, UsageErrorsExitTwoWithTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"get"},
      {"get", "A", "B"},
      {"dump", "extra"},
      {"set", "Key", "int"},
      {"set", "Key", "bool", "1"},
      {"--bogus", "dump"},
  };
  for (const auto& args : cases) {
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.code, 2) << testing::PrintToString(args);
    EXPECT_NE(outcome.err.find("usage: torvex prefs"), std::string::npos) << outcome.err;
  }
  // Run would put a complete --data-dir in front, so the case of the option without its value
  // calls the command directly.
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunPrefsCommand({"dump", "--data-dir"}, out, err), 2);
  EXPECT_NE(err.str().find("torvex prefs: --data-dir: 1 required TEXT missing"), std::string::npos)
      << err.str();
  EXPECT_FALSE(StoreExists());
}

TEST_F(PrefsCommand, NegativeNumbersAndDashedWordsAfterDoubleDashAreArguments) {
  EXPECT_EQ(Run({"set", "Offset", "int", "-5"}).code, 0);
  EXPECT_EQ(Run({"get", "Offset"}).out, "-5\n");
  // A negative number passes as it is, but a word that starts with two dashes needs "--" before it
  // to be taken as a key or value.
  EXPECT_EQ(Run({"set", "--", "--odd-key", "text", "--odd-value"}).code, 0);
  EXPECT_EQ(Run({"get", "--", "--odd-key"}).out, "--odd-value\n");
}

TEST_F(PrefsCommand, ReadingCommandsCreateNothing) {
  const fs::path missing = dir_.Path() / "not-yet";
  EXPECT_EQ(RunIn(missing, {"dump"}).code, 0);
  EXPECT_EQ(RunIn(missing, {"get", "Coins"}).code, 1);
  // This check has to come before the set below, which creates the directory.
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(RunIn(missing, {"set", "Coins", "int", "1"}).code, 0);
  EXPECT_TRUE(fs::exists(engine::PrefsFilePath(missing)));
}

TEST_F(PrefsCommand, DamagedStoreIsKeptAsideAndReported) {
  prefs_test::WriteFile(engine::PrefsFilePath(dir_.Path()), "not a database");
  const Outcome dump = Run({"dump"});
  EXPECT_EQ(dump.code, 0);
  EXPECT_EQ(dump.out, "");
  EXPECT_NE(dump.err.find("prefs.sqlite.damaged-"), std::string::npos) << dump.err;
  const auto kept = prefs_test::FilesStartingWith(dir_.Path(), "prefs.sqlite.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(prefs_test::ReadFile(kept[0]), "not a database");
}

TEST_F(PrefsCommand, WithoutDataDirUsesTheGamesDataDirectory) {
  const char* previous = std::getenv("TORVEX_DATA_DIR");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("TORVEX_DATA_DIR", dir_.Path().c_str(), 1);
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunPrefsCommand({"set", "Coins", "int", "11"}, out, err);
  // The environment belongs to the whole process, so it is put back before any check. A variable
  // that was unset is removed again, not left empty.
  if (previous != nullptr) {
    setenv("TORVEX_DATA_DIR", saved.c_str(), 1);
  } else {
    unsetenv("TORVEX_DATA_DIR");
  }
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(Run({"get", "Coins"}).out, "11\n");
}

}  // namespace
