// The rules every preferences backend keeps; run against the in-memory and the SQLite store.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/prefs/memory_prefs_store.h"
#include "engine/prefs/sqlite_prefs_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine {
namespace {

// Each test body runs once per Backend: the instantiation at the end pairs a name with an open
// function, SetUp calls that function for a new fixture, and the test then works through the
// PrefsStore interface alone. Tests share no state, and none reopens its store, so the rules are
// checked within one open store. A backend added to the instantiation has to pass every test here
// unchanged.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<PrefsStore>(const std::filesystem::path& dir)> open;
};

class PrefsStoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = GetParam().open(dir_.Path()); }

  // Declared before store_ because members are destroyed in reverse order: the store closes before
  // the directory object holding its file goes away.
  prefs_test::TempDir dir_;
  std::unique_ptr<PrefsStore> store_;
};

TEST_P(PrefsStoreContract, KeyNeverWrittenReadsAsAbsent) {
  EXPECT_EQ(store_->GetInt("Coins"), std::nullopt);
  EXPECT_EQ(store_->GetFloat("Coins"), std::nullopt);
  EXPECT_EQ(store_->GetText("Coins"), std::nullopt);
  EXPECT_FALSE(store_->HasKey("Coins"));
  EXPECT_TRUE(store_->All().empty());
}

TEST_P(PrefsStoreContract, IntsRoundTripAcrossTheirWholeRange) {
  for (std::int32_t value :
       {0, 1, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    // The same key is written on each pass, so every value after the first also has to replace the
    // one before.
    ASSERT_TRUE(store_->SetInt("HighestLevel", value));
    EXPECT_EQ(store_->GetInt("HighestLevel"), value);
  }
}

TEST_P(PrefsStoreContract, FloatsRoundTripBitForBit) {
  for (float value : {0.1f, -0.0f, 1e-40f /* subnormal */, 3.4028235e38f, 140.0f,
                      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    ASSERT_TRUE(store_->SetFloat("Coins", value));
    std::optional<float> read = store_->GetFloat("Coins");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, value);
    // -0.0f == 0.0f is true, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(*read), std::signbit(value)) << value;
  }
}

TEST_P(PrefsStoreContract, TextsRoundTripAsBytes) {
  using namespace std::string_literals;
  // The s suffix keeps the full length: "with\0nul"s has 8 bytes, where a plain C string would end
  // after 4. The empty text must read back as a present, empty value, not as absent.
  for (const std::string& value :
       {""s, "Level1"s, "Ünïcødé ✓"s, "with\0nul"s, "tab\tand\nnewline"s, std::string(100000, 'x')}) {
    ASSERT_TRUE(store_->SetText("LevelToLoad", value));
    EXPECT_EQ(store_->GetText("LevelToLoad"), value);
  }
}

// ReadText is GetText into the caller's string (the refresh check reads its time stamp so every
// second): the same bytes, and an absent or mistyped key answers false and leaves the string alone.
TEST_P(PrefsStoreContract, ReadTextReadsWhatGetTextReadsIntoTheCallersString) {
  using namespace std::string_literals;
  // Starts non-empty so that a failed read which cleared the string would show.
  std::string into = "kept";
  EXPECT_FALSE(store_->ReadText("LastMissionRefreshTime", into));
  store_->SetInt("AsInt", 7);
  EXPECT_FALSE(store_->ReadText("AsInt", into));
  EXPECT_EQ(into, "kept");
  // The string is carried from pass to pass, so "short" after 5000 characters shows whether old
  // bytes are left behind.
  for (const std::string& value :
       {"639028224000000000"s, ""s, "Ünïcødé ✓"s, "with\0nul"s, std::string(5000, 'x'), "short"s}) {
    ASSERT_TRUE(store_->SetText("LastMissionRefreshTime", value));
    ASSERT_TRUE(store_->ReadText("LastMissionRefreshTime", into));
    EXPECT_EQ(into, value);
  }
}

TEST_P(PrefsStoreContract, KeysAreDataNotCode) {
  using namespace std::string_literals;
  const std::string keys[] = {
      "Robert'); DROP TABLE prefs; --"s, "\"quoted\""s, "?1"s, ""s, "ключ"s, "nul\0inside"s};
  // All keys are written before the first is read: two keys that fell together would leave one of
  // them with the other's text.
  for (const std::string& key : keys) ASSERT_TRUE(store_->SetText(key, key));
  for (const std::string& key : keys) EXPECT_EQ(store_->GetText(key), key);
  EXPECT_EQ(store_->All().size(), std::size(keys));
  // Cutting keys the same way on write and read could still pass the loop above, but would have
  // stored "nul\0inside" under "nul".
  EXPECT_FALSE(store_->HasKey("nul")) << "a key must not be cut at a NUL byte";
}

// The values are ones a lenient store could convert (7, 7.0f, "7"), so absent here means that
// reads never convert. HasKey answers whatever the type.
TEST_P(PrefsStoreContract, ReadWithAnotherTypeIsAbsent) {
  store_->SetInt("AsInt", 7);
  store_->SetFloat("AsFloat", 7.0f);
  store_->SetText("AsText", "7");
  EXPECT_EQ(store_->GetFloat("AsInt"), std::nullopt);
  EXPECT_EQ(store_->GetText("AsInt"), std::nullopt);
  EXPECT_EQ(store_->GetInt("AsFloat"), std::nullopt);
  EXPECT_EQ(store_->GetText("AsFloat"), std::nullopt);
  EXPECT_EQ(store_->GetInt("AsText"), std::nullopt);
  EXPECT_EQ(store_->GetFloat("AsText"), std::nullopt);
  EXPECT_TRUE(store_->HasKey("AsText"));
}

TEST_P(PrefsStoreContract, WritingAnotherTypeReplacesTheKey) {
  store_->SetInt("Coins", 5);
  store_->SetFloat("Coins", 5.5f);
  EXPECT_EQ(store_->GetInt("Coins"), std::nullopt);
  EXPECT_EQ(store_->GetFloat("Coins"), 5.5f);
  // One entry per key, not one per key and type; the assertion also guards the index below.
  ASSERT_EQ(store_->All().size(), 1u);
  EXPECT_EQ(store_->All()[0].type, PrefsType::Float);
}

TEST_P(PrefsStoreContract, NanIsRefusedAndThePreviousValueKept) {
  store_->SetFloat("Coins", 12.5f);
  EXPECT_FALSE(store_->SetFloat("Coins", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(store_->GetFloat("Coins"), 12.5f);
  // A refused write to a new key must not create an entry either.
  EXPECT_FALSE(store_->SetFloat("Fresh", std::nanf("")));
  EXPECT_FALSE(store_->HasKey("Fresh"));
}

TEST_P(PrefsStoreContract, DeleteKeyRemovesOnlyThatKey) {
  store_->SetInt("Bullet1", 1);
  store_->SetInt("Bullet2", 0);
  EXPECT_TRUE(store_->DeleteKey("Bullet1"));
  // Deleting an absent key counts as success; false is not a way to learn whether it existed.
  EXPECT_TRUE(store_->DeleteKey("NeverWritten"));
  EXPECT_FALSE(store_->HasKey("Bullet1"));
  EXPECT_EQ(store_->GetInt("Bullet1"), std::nullopt);
  // A stored 0 is a present value, distinct from nullopt.
  EXPECT_EQ(store_->GetInt("Bullet2"), 0);
}

TEST_P(PrefsStoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
  store_->SetInt("HighestLevel", 4);
  store_->SetText("LevelToLoad", "Level4");
  EXPECT_TRUE(store_->DeleteAll());
  EXPECT_TRUE(store_->All().empty());
  EXPECT_EQ(store_->GetInt("HighestLevel"), std::nullopt);
  store_->SetInt("HighestLevel", 1);
  EXPECT_EQ(store_->GetInt("HighestLevel"), 1);
}

TEST_P(PrefsStoreContract, AllListsEveryEntrySortedByKey) {
  store_->SetText("LevelToLoad", "Level2");
  store_->SetInt("Bullet10", 0);
  store_->SetFloat("Coins", 140.0f);
  store_->SetInt("Bullet2", 1);
  // Keys sort by character, not by number: Bullet10 comes before Bullet2 because '1' is less than
  // '2'.
  const std::vector<PrefsEntry> expected = {
      {"Bullet10", PrefsType::Int, std::int32_t{0}},
      {"Bullet2", PrefsType::Int, std::int32_t{1}},
      {"Coins", PrefsType::Float, 140.0f},
      {"LevelToLoad", PrefsType::Text, std::string("Level2")},
  };
  EXPECT_EQ(store_->All(), expected);
}

TEST_P(PrefsStoreContract, WritesStoredTogetherAreSeenAtOnceAndKeptOnCommit) {
  store_->SetFloat("Coins", 100.0f);
  ASSERT_TRUE(store_->BeginWrites());
  // The refused second begin must leave the open group intact, since the writes below are still
  // committed.
  EXPECT_FALSE(store_->BeginWrites()) << "not nested";
  store_->SetFloat("Coins", 200.0f);
  store_->SetInt("Mission1", 3);
  // Deleting an absent key inside the group must not make the commit fail.
  store_->DeleteKey("Gone");
  EXPECT_EQ(store_->GetFloat("Coins"), 200.0f) << "reads see the open writes";
  EXPECT_TRUE(store_->HasKey("Mission1"));
  EXPECT_TRUE(store_->CommitWrites());
  EXPECT_EQ(store_->GetFloat("Coins"), 200.0f);
  EXPECT_EQ(store_->GetInt("Mission1"), 3);
  EXPECT_FALSE(store_->CommitWrites()) << "nothing open any more";
  store_->SetInt("Mission1", 6);  // and single writes go on as before
  EXPECT_EQ(store_->GetInt("Mission1"), 6);
}

TEST_P(PrefsStoreContract, WritesStoredTogetherAreAllDroppedOnRollbackOrARefusedWrite) {
  store_->SetFloat("Coins", 100.0f);
  store_->SetInt("Mission1", 0);
  const std::vector<PrefsEntry> before = store_->All();

  ASSERT_TRUE(store_->BeginWrites());
  store_->SetFloat("Coins", 200.0f);
  store_->SetInt("Mission1", 3);
  store_->SetText("New", "x");
  store_->RollbackWrites();
  EXPECT_EQ(store_->All(), before);

  // Beginning again succeeds only if the rollback closed the first group.
  ASSERT_TRUE(store_->BeginWrites());
  store_->SetFloat("Coins", 200.0f);
  EXPECT_FALSE(store_->SetFloat("Mission1Reward", std::numeric_limits<float>::quiet_NaN()));
  // A good write after the refused one does not clear the failure: the commit drops the whole
  // group, so Coins is back at 100 and Mission1 at 0.
  store_->SetInt("Mission1", 3);
  EXPECT_FALSE(store_->CommitWrites()) << "one refused write keeps the others out too";
  EXPECT_EQ(store_->All(), before);
}

// Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so need a void
// function.
std::unique_ptr<PrefsStore> OpenSqliteOrFail(const std::filesystem::path& dir) {
  SqlitePrefsOpenResult opened = OpenSqlitePrefsFile(PrefsFilePath(dir));
  EXPECT_TRUE(opened.store) << opened.error;
  // The move is required: a member of a local is not moved implicitly on return, and unique_ptr
  // cannot be copied.
  return std::move(opened.store);
}

// The last argument ends each test's name with the backend's name, as in
// KeyNeverWrittenReadsAsAbsent/Memory, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsStoreContract,
                         ::testing::Values(Backend{"Memory",
                                                   [](const std::filesystem::path&) {
                                                     return std::unique_ptr<PrefsStore>(
                                                         std::make_unique<MemoryPrefsStore>());
                                                   }},
                                           Backend{"Sqlite", OpenSqliteOrFail}),
                         [](const ::testing::TestParamInfo<Backend>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
