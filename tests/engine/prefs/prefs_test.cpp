// The static preferences used by game code: defaults, the installed store, and the trace.
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/memory_prefs_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine {
namespace {

using nlohmann::json;

// The store behind Prefs is static, so a test could otherwise read keys left by the one before.
// Installing null on both sides gives each test an empty in-memory store and also drops any store
// the test installed itself.
class PrefsFacade : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Install(nullptr); }
  void TearDown() override { Prefs::Install(nullptr); }
};

TEST_F(PrefsFacade, AbsentOrMistypedKeysReadAsTheCallersDefault) {
  EXPECT_EQ(Prefs::GetInt("HighestLevel", 1), 1);
  EXPECT_EQ(Prefs::GetFloat("DebugSensitivity", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::GetString("LevelToLoad", "Level1"), "Level1");
  EXPECT_EQ(Prefs::GetInt("Unset"), 0);
  EXPECT_EQ(Prefs::GetFloat("Unset"), 0.0f);
  EXPECT_EQ(Prefs::GetString("Unset"), "");

  // The key exists here, but as text. The numeric getters do not parse "3": they return the
  // caller's -1, while the string getter returns the stored text and ignores "x".
  Prefs::SetString("Mistyped", "3");
  EXPECT_EQ(Prefs::GetInt("Mistyped", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("Mistyped", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("Mistyped", "x"), "3");
}

TEST_F(PrefsFacade, WritesGoToTheInstalledStoreAtOnce) {
  auto owned = std::make_unique<MemoryPrefsStore>();
  // Install takes ownership, so the raw pointer must be taken before the move. It stays valid
  // while this store is installed, here until TearDown replaces it.
  MemoryPrefsStore* store = owned.get();
  Prefs::Install(std::move(owned));
  EXPECT_EQ(&Prefs::Store(), store);

  Prefs::SetInt("HighestLevel", 3);
  Prefs::SetFloat("Coins", 140.0f);
  Prefs::SetString("LevelToLoad", "Level3");
  EXPECT_EQ(store->GetInt("HighestLevel"), 3);
  EXPECT_EQ(store->GetFloat("Coins"), 140.0f);
  EXPECT_EQ(store->GetText("LevelToLoad"), "Level3");

  store->SetInt("HighestLevel", 4);  // no copy in the facade: the next read sees it
  EXPECT_EQ(Prefs::GetInt("HighestLevel", 1), 4);
  EXPECT_TRUE(Prefs::HasKey("Coins"));
  Prefs::DeleteKey("Coins");
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  Prefs::DeleteAll();
  EXPECT_TRUE(store->All().empty());
}

TEST_F(PrefsFacade, InstallHandsBackThePreviousStoreAndNullMeansFreshMemory) {
  Prefs::SetInt("Coins", 5);
  // The old store comes back with its contents, so 5 is still readable through it while the facade
  // already reads from an empty one.
  std::unique_ptr<PrefsStore> previous = Prefs::Install(nullptr);
  EXPECT_EQ(previous->GetInt("Coins"), 5);
  EXPECT_FALSE(Prefs::HasKey("Coins"));
}

TEST_F(PrefsFacade, EveryWriteIsTracedWithItsJsonValue) {
  prefs_test::RecordingSink sink;
  Prefs::SetInt("HighestLevel", 2);
  Prefs::SetFloat("Coins", 0.1f);
  Prefs::SetString("LevelToLoad", "Level2");
  Prefs::DeleteKey("Coins");
  Prefs::DeleteAll();
  Prefs::GetInt("HighestLevel");  // reads are not traced
  Prefs::HasKey("HighestLevel");

  // Records are compared in write order. A deleted key is traced with a null value, and deleting
  // everything gives one record under the key "*".
  const std::vector<json> expected = {
      {{"key", "HighestLevel"}, {"value", 2}},
      {{"key", "Coins"}, {"value", 0.1}},  // the float as written, not 0.10000000149011612
      {{"key", "LevelToLoad"}, {"value", "Level2"}},
      {{"key", "Coins"}, {"value", nullptr}},
      {{"key", "*"}, {"value", nullptr}},
  };
  EXPECT_EQ(sink.Of("pref"), expected);
  // json compares numbers by value, so 2 and 2.0 count as equal above; the number types need their
  // own check.
  EXPECT_TRUE(sink.Of("pref")[0]["value"].is_number_integer());
  EXPECT_TRUE(sink.Of("pref")[1]["value"].is_number_float());
}

TEST_F(PrefsFacade, RefusedWriteIsNotTracedAndKeepsTheValue) {
  Prefs::SetFloat("Coins", 20.0f);
  // Created after the first write, so the trace holds only what the NaN write caused: one log
  // record and no pref record.
  prefs_test::RecordingSink sink;
  Prefs::SetFloat("Coins", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(sink.Of("pref").empty());
  EXPECT_EQ(sink.Of("log").size(), 1u);
  EXPECT_EQ(Prefs::GetFloat("Coins"), 20.0f);
}

TEST_F(PrefsFacade, ATransactionTracesItsWritesWhenTheyAreStored) {
  prefs_test::RecordingSink sink;
  {
    Prefs::Transaction together;
    Prefs::SetFloat("Coins", 200.0f);
    {
      Prefs::Transaction joined;  // joins the open one: only the outer commit stores
      Prefs::SetInt("Mission1", 3);
      // The inner commit reports success although nothing has reached the store yet.
      EXPECT_TRUE(joined.Commit());
    }
    EXPECT_TRUE(sink.Of("pref").empty()) << "nothing is stored before the commit";
    EXPECT_TRUE(together.Commit());
  }
  const std::vector<json> stored = {{{"key", "Coins"}, {"value", 200.0}},
                                    {{"key", "Mission1"}, {"value", 3}}};
  EXPECT_EQ(sink.Of("pref"), stored);

  {
    Prefs::Transaction dropped;
    Prefs::SetFloat("Coins", 999.0f);
  }  // not committed
  // Leaving the scope without Commit drops the 999: the read gives the 200 stored earlier, and the
  // trace has gained no record.
  EXPECT_EQ(Prefs::GetFloat("Coins"), 200.0f);
  EXPECT_EQ(sink.Of("pref"), stored);
}

}  // namespace
}  // namespace engine
