// `torvex validate`, driven through its command function against small content folders.
#include "app/cli/validate_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/ui/ui_types.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome RunValidate(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunValidateCommand(args, out, err);
  return {code, out.str(), err.str()};
}

// getline drops the line ends, and a final newline adds no empty last entry, so the size is the
// number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class ValidateCommand : public ::testing::Test {
 protected:
  // Writes a small folder without errors, which each test then spoils by overwriting or adding
  // files. The recorded calls are cleared because they live outside the fixture and could still
  // hold those of an earlier test.
  ValidateCommand() {
    scene_test::RegisterTypes();
    scene_test::Calls().clear();
    content_.Write("build.json", R"({"scenes": ["Level1"]})");
    content_.Write("scenes/Level1.json", R"({"name": "Level1", "objects": [
        {"name": "Player", "components": [{"type": "Probe", "gun": {"asset": "data/guns/pistol"}}]},
        {"template": "enemy", "name": "Enemy1", "set": {"Probe": {"target": {"ref": "Player"}}}}]})");
    content_.Write("templates/enemy.json",
                   R"({"name": "Enemy", "components": [{"type": "Probe", "target": {"ref": "."}}]})");
    content_.Write("data/guns/pistol.json", R"({"type": "GunData", "damage": 2})");
    // Stands among the data assets but is not JSON content: the summary of the unchanged folder
    // still counts one data asset.
    content_.Write("data/README.txt", "not content");
  }
  std::string Dir() const { return content_.Dir().string(); }

  scene_test::TempContent content_;
};

TEST_F(ValidateCommand, CleanContentPassesWithASummaryAndWakesNothing) {
  const Outcome outcome = RunValidate({Dir()});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "content OK: 1 scene, 1 template, 1 data asset\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(scene_test::Calls().empty());  // no game code ran
}

TEST_F(ValidateCommand, EveryErrorIsReportedOnItsOwnLine) {
  content_.Write("build.json", R"({"scenes": ["Level1", "Level2", "Level3"]})");
  content_.Write("scenes/Level2.json", R"({"name": "Level2", "objects": [
      {"name": "A", "components": [{"type": "Probe", "count": "three", "speed": "fast"}, {"type": "Nope"}]}]})");
  // The fault is the closing brace on the second line: "children" with its quotes takes columns 1
  // to 10, then come the colon, a space and the bracket, so the brace is column 14.
  content_.Write("templates/broken.json", "{\"name\": \"Broken\",\n\"children\": [}");
  content_.Write("data/guns/bad.json", R"({"type": "GunData", "damage": 1.5})");
  const Outcome outcome = RunValidate({Dir()});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "");
  const std::vector<std::string> lines = Lines(outcome.err);
  // The order is part of the check: scenes, the build list, templates, then data. Level2 gives
  // three errors and the other files one each, six in all. The three scenes in the summary are the
  // entries of the build list, including Level3, which has no file.
  const std::vector<std::string> expected = {
      "scenes/Level2.json: object 'A': field 'components[1]': unknown component type 'Nope'",
      "scenes/Level2.json: object 'A': field 'Probe.count': expected a whole number, got \"three\"",
      "scenes/Level2.json: object 'A': field 'Probe.speed': expected a number, got \"fast\"",
      "build.json: field 'scenes[2]': no file scenes/Level3.json",
      "templates/broken.json: malformed JSON at line 2, column 14: ",
      "data/guns/bad.json: field 'damage': expected a whole number, got 1.5",
      "6 errors in 3 scenes, 2 templates, 2 data assets",
  };
  // The sizes must agree before the loop, which indexes both lists with the same i.
  ASSERT_EQ(lines.size(), expected.size()) << outcome.err;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only the beginning of each line is compared, so the parser's own wording after "column 14: "
    // is left open.
    EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]);
  }
}

TEST_F(ValidateCommand, EveryFaultyReferenceIsReportedWhereverItStands) {
  // The same template is referred to three times; the first and the last carry an unknown key.
  content_.Write("scenes/Level1.json", R"({"name": "Level1", "objects": [
      {"name": "A", "components": [{"type": "Probe", "spawn": {"template": "enemy", "spare": 1}}]},
      {"name": "B", "components": [{"type": "Probe", "spawn": {"template": "enemy"}}]},
      {"name": "C", "components": [{"type": "Probe", "spawn": {"template": "enemy", "extra": 2}}]}]})");
  const Outcome outcome = RunValidate({Dir()});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("object 'A': field 'Probe.spawn': unknown key 'spare'"), std::string::npos)
      << outcome.err;
  // Object B refers to the same template without a fault. A check that looked at each template
  // name only once would report A and miss C.
  EXPECT_NE(outcome.err.find("object 'C': field 'Probe.spawn': unknown key 'extra'"), std::string::npos)
      << outcome.err;
}

TEST_F(ValidateCommand, AnEmptyBuildListAndTheGamesOwnRulesAreErrors) {
  content_.Write("build.json", R"({"scenes": []})");
  Outcome outcome = RunValidate({Dir()});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("build.json: field 'scenes': the build list is empty"), std::string::npos)
      << outcome.err;

  content_.Write("build.json", R"({"scenes": ["Level1"]})");
  std::ostringstream out, err;
  // The empty braces stand for no level player. The last argument supplies the game's rules as a
  // function that returns error lines; the folder is valid again here, so the single error can
  // only come from it.
  const int code = RunValidateCommand({Dir()}, out, err, {}, [](const std::filesystem::path&) {
    return std::vector<std::string>{"scenes/Level1.json: a rule of the game"};
  });
  EXPECT_EQ(code, 1);
  // The searched text spans a line break, which shows that the rule's message is printed as it is,
  // directly before the summary, and that the count includes it.
  EXPECT_NE(err.str().find("scenes/Level1.json: a rule of the game\n1 error in"), std::string::npos)
      << err.str();
}

TEST_F(ValidateCommand, ExitStatusTellsUsageAndMissingContentApart) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Status 2 means the arguments were wrong, 1 that the content was wrong or not found, and asking
  // for help is a success.
  const Case cases[] = {
      {{Dir(), "extra"}, 2},
      {{"--frobnicate"}, 2},
      {{"--help"}, 0},
      {{(content_.Outside() / "nowhere").string()}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(RunValidate(c.args).code, c.code);
  }
  // This is well-formed JSON but an array, not an object with a scene list, so it must be reported
  // as a content error and not as a usage error.
  content_.Write("build.json", "[]");
  const Outcome outcome = RunValidate({Dir()});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("build.json: "), std::string::npos) << outcome.err;
}

// The level player sees the checked folder; it runs only for clean content and not with --no-play,
// and a level it cannot win makes validate fail.
TEST_F(ValidateCommand, LevelsArePlayedAfterCleanContentUnlessNoPlayIsGiven) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool brokenContent;
    int playerStatus;
    bool played;
    int code;
  };
  // The player's status is chosen to expose a wrong call or a lost result: with --no-play it would
  // fail the run if it were called, and in the last case it reports success, so the 1 must come
  // from the content.
  const Case cases[] = {
      {"all levels won", {Dir()}, false, 0, true, 0},
      {"a level not won", {Dir()}, false, 1, true, 1},
      {"not asked to play", {"--no-play", Dir()}, false, 1, false, 0},
      {"content errors first", {Dir()}, true, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad file stays in the folder for the rest of the loop, so a case with broken content has
    // to be the last one.
    if (c.brokenContent) content_.Write("data/guns/bad.json", R"({"type": "GunData", "damage": 1.5})");
    std::vector<std::filesystem::path> playedDirs;
    const LevelPlayer player = [&](const std::filesystem::path& dir, const LevelShare&, std::ostream& out,
                                   std::ostream&) {
      playedDirs.push_back(dir);
      out << "Level1: played\n";
      return c.playerStatus;
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunValidateCommand(c.args, out, err, player), c.code) << err.str();
    // Stops the test before playedDirs[0] is read from an empty list.
    ASSERT_EQ(playedDirs.size(), c.played ? 1u : 0u);
    if (c.played) {
      EXPECT_EQ(playedDirs[0], std::filesystem::path(Dir()));
      // The content summary must be printed before the player writes its own lines.
      EXPECT_EQ(out.str(), "content OK: 1 scene, 1 template, 1 data asset\nLevel1: played\n");
    }
  }
}

// `--share K/N` hands the level player its share of the build list; anything but 1 ≤ K ≤ N is a usage
// error, and nothing is played.
TEST_F(ValidateCommand, APartOfTheLevelsIsPlayedWhenAsked) {
  struct Case {
    std::vector<std::string> args;
    int code;
    int index, count;  // what the player was given (0: not played)
  };
  // Without the option the share is 1/1, the whole list. 0/4 and 5/4 lie just outside 1 to N, "2"
  // lacks the second number, and "1/2x" has text left over after a valid share.
  const Case cases[] = {
      {{Dir()}, 0, 1, 1},
      {{"--share", "3/4", Dir()}, 0, 3, 4},
      {{"--share=1/1", Dir()}, 0, 1, 1},
      {{"--share", "0/4", Dir()}, 2, 0, 0},
      {{"--share", "5/4", Dir()}, 2, 0, 0},
      {{"--share", "2", Dir()}, 2, 0, 0},
      {{"--share", "1/2x", Dir()}, 2, 0, 0},
      {{"--share", "-1/2", Dir()}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no share");
    // Starts at zeros, which no valid share can have, so they remain only if the player was not
    // called.
    LevelShare given{0, 0};
    const LevelPlayer player = [&](const std::filesystem::path&, const LevelShare& share, std::ostream&,
                                   std::ostream&) {
      given = share;
      return 0;
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunValidateCommand(c.args, out, err, player), c.code) << err.str();
    EXPECT_EQ(given.index, c.index);
    EXPECT_EQ(given.count, c.count);
  }
}

// A text with a character the game's font cannot draw would show as "?": validate names where it is.
TEST_F(ValidateCommand, ATextWithACharacterTheFontLacksIsReported) {
  // The templates below use the Text component, whose type must be registered before the content
  // is checked.
  engine::RegisterUiTypes();
  // The font is looked up in the checked folder, and the fixture does not write one, so the real
  // file is copied in.
  std::filesystem::create_directories(content_.Dir() / "fonts");
  std::filesystem::copy_file(TORVEX_SOURCE_DIR "/content/fonts/DejaVuSans.ttf",
                             content_.Dir() / "fonts" / "DejaVuSans.ttf");
  content_.Write("templates/retry.json", R"({"name": "Retry", "children": [
      {"name": "Icon", "components": [{"type": "Text", "text": "\u21bb"}]},
      {"name": "Label", "components": [{"type": "Text", "text": "Go \ue000 on"}]}]})");
  const Outcome outcome = RunValidate({Dir()});
  EXPECT_EQ(outcome.code, 1);
  const std::vector<std::string> lines = Lines(outcome.err);
  // One error line and the summary; a third line would mean that the icon was reported too.
  ASSERT_EQ(lines.size(), 2u) << outcome.err;
  const std::string expected =
      "templates/retry.json: object 'Retry/Label': field 'text': the character U+E000 ";
  EXPECT_EQ(lines[0].substr(0, expected.size()), expected);
  EXPECT_NE(lines[0].find("DejaVuSans.ttf"), std::string::npos) << lines[0];
}

}  // namespace
