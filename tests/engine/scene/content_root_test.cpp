// The content folder: which paths are allowed, and how unreadable files are reported.
#include "engine/scene/content_root.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::ContentError;
using engine::ContentRoot;

// Runs ContentRoot against a real folder tree on disk, symbolic links included. The constructor
// lays out a scene inside the folder, a file beside it and three links, and each test then builds
// its own ContentRoot there. Refusals and read failures are caught as ContentError and checked by
// file and message text, so rewording a message can fail these tests.
class ContentFolder : public ::testing::Test {
 protected:
  ContentFolder() {
    content_.Write("scenes/Level1.json", "{}");
    content_.Write("../secret.json", "{}");  // beside the content folder
    // escape and leak.json lead out of the folder, one as a directory and one as a single file.
    // alias leads back to scenes, so it must stay usable.
    fs::create_directory_symlink(content_.Outside(), content_.Dir() / "escape");
    fs::create_symlink(content_.Outside() / "secret.json", content_.Dir() / "scenes" / "leak.json");
    fs::create_directory_symlink(content_.Dir() / "scenes", content_.Dir() / "alias");
  }
  scene_test::TempContent content_;
};

TEST_F(ContentFolder, PathsThatLeaveTheFolderAreRefused) {
  const ContentRoot root(content_.Dir());
  struct Case {
    const char* path;
    const char* message;
  };
  // escape/not_there.json does not exist, yet the expected message is about leaving the folder and
  // not about a missing file.
  const Case cases[] = {
      {"../secret.json", "may not contain '..'"},
      {"scenes/../../secret.json", "may not contain '..'"},
      {"/etc/passwd", "must be relative"},
      {"scenes\\Level1.json", "must use '/'"},
      {"", "an empty path"},
      {"escape/secret.json", "leads outside the content folder"},
      {"scenes/leak.json", "leads outside the content folder"},
      {"escape/not_there.json", "leads outside the content folder"},
  };
  // Exists must answer false for a refused path, while Resolve and ReadText throw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      root.Resolve(c.path);
      ADD_FAILURE() << "resolved";
    } catch (const ContentError& e) {
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(root.Exists(c.path));
    EXPECT_THROW(root.ReadText(c.path), ContentError);
  }
}

TEST_F(ContentFolder, PathsInsideAreAllowedEvenThroughLinksThatStayInside) {
  const ContentRoot root(content_.Dir());
  for (const char* path : {"scenes/Level1.json", "./scenes/Level1.json", "alias/Level1.json"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(root.Exists(path));
    EXPECT_EQ(root.ReadText(path), "{}");
  }
  EXPECT_FALSE(root.Exists("scenes/Level2.json"));
}

TEST_F(ContentFolder, UnreadableFilesNameTheFileAndSyntaxErrorsTheLineAndColumn) {
  const ContentRoot root(content_.Dir());
  content_.Write("scenes/Broken.json", "{\n  \"name\": \"Broken\",\n  \"objects\": [tru]\n}");
  try {
    root.ReadJson("scenes/Broken.json");
    ADD_FAILURE() << "parsed";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scenes/Broken.json");
    EXPECT_NE(e.message().find("malformed JSON at line 3, column "), std::string::npos) << e.what();
  }
  // The brackets balance, so depth is the one thing wrong here.
  content_.Write("scenes/Deep.json", std::string(100000, '[') + std::string(100000, ']'));
  try {
    root.ReadJson("scenes/Deep.json");
    ADD_FAILURE() << "parsed";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scenes/Deep.json");
    EXPECT_NE(e.message().find("nested deeper than"), std::string::npos) << e.what();
  }
  try {
    root.ReadJson("scenes/Missing.json");
    ADD_FAILURE() << "read";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scenes/Missing.json");
    EXPECT_EQ(e.message(), "file not found");
  }
}

}  // namespace
