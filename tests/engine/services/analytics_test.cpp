/*
 * Checks how analytics events are counted, traced and appended to analytics.jsonl in the data
 * folder, and how the attribution service starts. An event can carry its parameters as a map or as
 * a span of fields; the map form serves as the reference that the field form must match. The trace
 * and the data folder are shared state that Analytics picks up without being handed them, so the
 * tests set them up before logging. Initialisation is answered from Pump and not from the call
 * that asks for it.
 */
#include "engine/services/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/attribution.h"
#include "service_test_support.h"

namespace engine::services {
namespace {
using nlohmann::json;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Expects one JSON value on each line. json::parse throws on an empty or cut-off line, so a
// damaged record fails the test instead of being skipped. A file that cannot be opened gives an
// empty list, which the callers catch by checking the size.
std::vector<json> ReadLines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

TEST(AnalyticsTest, InitialisationCompletesInALaterFrame) {
  Analytics analytics;
  int completions = 0;
  analytics.Initialize([&] { ++completions; });
  // A second request before completion neither replaces the first callback nor restarts the wait:
  // both are answered together.
  analytics.Initialize([&] { ++completions; });
  EXPECT_FALSE(analytics.IsInitialized());
  // After 0.05 nothing has happened; after 0.05 + 0.06 = 0.11 in total the service is ready. The
  // two steps show that elapsed time is added up over frames.
  analytics.Pump(0.05);
  EXPECT_EQ(completions, 0);
  analytics.Pump(0.06);
  EXPECT_TRUE(analytics.IsInitialized());
  EXPECT_EQ(completions, 2);

  // Once started, a new initialisation still answers from the next frame, not during the call.
  analytics.Initialize([&] { ++completions; });
  EXPECT_EQ(completions, 2);
  // A step of zero time is enough here, because the service has started and the callback waits for
  // the next Pump, not for a delay.
  analytics.Pump(0.0);
  EXPECT_EQ(completions, 3);
}

TEST(AnalyticsTest, ActivateAppIsCounted) {
  testing::TraceRecorder trace;
  Analytics analytics;
  analytics.ActivateApp();
  analytics.ActivateApp();
  EXPECT_EQ(analytics.ActivationCount(), 2);
  EXPECT_TRUE(trace.Of("analytics").empty()) << "activation is not an app event of the game";
}

TEST(AnalyticsTest, AnEventIsTracedWithNameValueAndTypedParameters) {
  testing::TraceRecorder trace;
  testing::TempDataDir dir;
  Analytics analytics;
  analytics.LogEvent("rv_click", 5.0f,
                     {{"placement_type", std::string("currency_multiplier")}, {"fb_level", 4}});
  analytics.LogEvent("Experiment", 0.015f, {{"Sensitivity", std::string("0.015")}, {"ratio", 0.25f}});
  analytics.LogEvent("Level Failed", std::nullopt);

  const auto events = trace.Of("analytics");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], json::parse(R"({"name": "rv_click", "value": 5.0,
                                       "params": {"placement_type": "currency_multiplier", "fb_level": 4}})"));
  // The JSON library treats 4 and 4.0 as equal, so the comparison above would not notice an int
  // that became a float.
  EXPECT_TRUE(events[0]["params"]["fb_level"].is_number_integer());
  // Widened to double, 0.015f is about 0.01499999966. Comparing the dumped text shows that the
  // short form is stored and not those digits.
  EXPECT_EQ(events[1]["value"].dump(), "0.015") << "floats keep their short decimal form";
  EXPECT_EQ(events[1]["params"]["ratio"].dump(), "0.25");
  // An event without a value keeps the key with null, and one without parameters keeps an empty
  // object, so a reader finds the same three keys in both cases.
  EXPECT_TRUE(events[2]["value"].is_null());
  EXPECT_EQ(events[2]["params"], json::object());
  EXPECT_EQ(analytics.EventCount(), 3);
}

// Events sent from play pass fields instead of a map; what is traced and written must not differ.
TEST(AnalyticsTest, AnEventFromFieldsIsTracedAndWrittenAsTheSameEventFromAMap) {
  testing::TraceRecorder trace;
  testing::TempDataDir dir;
  Analytics analytics;
  analytics.LogEvent("fb_mobile_level_achieved", 3.0f,
                     {{"fb_level", std::string("3")}, {"Average_FPS", 60}, {"coins_earned", 0.015f}});
  // A field holds a std::string_view and not a copy, so the text needs an owner that lives until
  // LogEvent returns.
  const std::string level = "3";
  const AnalyticsField fields[] = {{"coins_earned", 0.5f},
                                   {"fb_level", std::string_view(level)},
                                   {"Average_FPS", 60},
                                   {"coins_earned", 0.015f}};  // a key given twice keeps its last value
  analytics.LogEvent("fb_mobile_level_achieved", 3.0f, fields);

  const auto events = trace.Of("analytics");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], events[0]);
  // Equality alone would also hold if both forms were wrong in the same way, so the float text and
  // the string type are checked separately.
  EXPECT_EQ(events[1]["params"]["coins_earned"].dump(), "0.015");
  EXPECT_TRUE(events[1]["params"]["fb_level"].is_string());
  const auto lines = ReadLines(dir.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(analytics.EventCount(), 2);
}

// Without a trace, an event from fields is written straight to the file: the same text, to the byte,
// as the JSON record of the same event from a map (texts that need escaping take the JSON way).
TEST(AnalyticsTest, AnEventFromFieldsWritesTheFileLineOfTheSameEventFromAMap) {
  struct Case {
    const char* what;
    std::optional<float> value;
    std::vector<AnalyticsField> fields;
  };
  // The cases pick out where JSON put together by hand could drift from the library's: key order,
  // whole floats and exponents, a null value, empty params, and characters that need escapes.
  const Case cases[] = {
      {"text, int and a short float",
       3.0f,
       {{"fb_level", "3"}, {"Average_FPS", 60}, {"coins_earned", 0.015f}}},
      {"keys out of order, a negative int", 0.0f, {{"mission_type", "KillEnemy"}, {"fb_level", -1}}},
      {"whole, huge and tiny floats", 1e-5f, {{"coins_earned", 150.0f}, {"big", 1e20f}, {"neg", -2.5f}}},
      {"no value, no params", std::nullopt, {}},
      {"a quote and a backslash", 1.0f, {{"Obstacle", "Crate \"big\" \\ 2"}}},
      {"a letter beyond ASCII and a tab", 1.0f, {{"Obstacle", "Caf\xc3\xa9\t"}}},
  };
  testing::TempDataDir dir;
  Analytics analytics;
  for (const Case& c : cases) {
    AnalyticsParams params;
    for (const AnalyticsField& field : c.fields) {
      // Builds the map form of the same fields. Text is copied into a std::string because the map
      // stores that type, while int and float pass through unchanged, so each value keeps its
      // type.
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
              params[std::string(field.key)] = std::string(v);
            } else {
              params[std::string(field.key)] = v;
            }
          },
          field.value);
    }
    analytics.LogEvent("fb_mobile_level_achieved", c.value, params);
    analytics.LogEvent("fb_mobile_level_achieved", c.value, std::span<const AnalyticsField>(c.fields));
  }
  // The lines stay raw text. Parsing them would hide differences in key order, blanks and number
  // format.
  std::vector<std::string> lines;
  std::ifstream in(dir.Path() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(lines[2 * i + 1], lines[2 * i]) << cases[i].what;
  }
  // Fixes the exact text once, as the loop only compares the two forms with each other. Keys are
  // sorted by byte value, so the capital A of "Average_FPS" comes before "coins_earned", and 3.0f
  // keeps its ".0".
  EXPECT_EQ(lines[0], R"({"name":"fb_mobile_level_achieved","params":{"Average_FPS":60,"coins_earned":0.015,)"
                      R"("fb_level":"3"},"value":3.0})");
}

TEST(AnalyticsTest, AnEventNobodyRecordsIsStillCounted) {
  testing::TempDataDir restored;
  // An empty path switches the data folder off. With no trace recorder either, the event has
  // nowhere to go.
  SetDataDir({});
  Analytics analytics;
  const AnalyticsField fields[] = {{"mission_type", std::string_view("KillEnemy")}, {"fb_level", 0}};
  analytics.LogEvent("mission_complete", 1.0f, fields);
  // Dropped for its empty name, so the count below is 1 and not 2.
  analytics.LogEvent("", 1.0f, fields);
  EXPECT_EQ(analytics.EventCount(), 1);
}

TEST(AnalyticsTest, EachEventIsOneLineOfTheDataFolderFile) {
  testing::TempDataDir dir;
  {
    // The scope ends the first Analytics before the next one is made, as between two runs. A file
    // reopened from scratch would lose rv_start.
    Analytics analytics;
    analytics.LogEvent("rv_start", 2.0f, {{"fb_level", 1}});
  }
  Analytics later;  // a later run appends
  later.LogEvent("rv_complete", 2.0f, {{"fb_level", 1}});

  const auto lines = ReadLines(dir.Path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["name"], "rv_start");
  EXPECT_EQ(lines[1], json::parse(R"({"name": "rv_complete", "value": 2.0, "params": {"fb_level": 1}})"));
}

TEST(AnalyticsTest, NoFileIsWrittenWithoutADataFolder) {
  testing::TempDataDir dir;
  SetDataDir({});
  Analytics analytics;
  analytics.LogEvent("rv_click", 1.0f);
  EXPECT_EQ(analytics.EventCount(), 1);
  // Looks in the folder that was in force before SetDataDir cleared it, where the file would
  // otherwise appear.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "analytics.jsonl"));
}

TEST(AnalyticsTest, AnEventWithoutANameIsDropped) {
  testing::TraceRecorder trace;
  Analytics analytics;
  analytics.LogEvent("", 1.0f);
  EXPECT_EQ(analytics.EventCount(), 0);
  EXPECT_TRUE(trace.Of("analytics").empty());
}

TEST(AttributionTest, OnlyTheFirstStartOfARunCounts) {
  testing::TraceRecorder trace;
  Attribution attribution;
  AttributionConfig config{"abcdefghijkl", AttributionEnvironment::kProduction, true,
                           AttributionLogLevel::kInfo, true};
  EXPECT_TRUE(attribution.Start(config));
  // Differs from the first configuration in the environment alone, which lets StartedWith show
  // which of the two was kept.
  AttributionConfig second = config;
  second.environment = AttributionEnvironment::kSandbox;
  EXPECT_FALSE(attribution.Start(second));
  EXPECT_FALSE(attribution.Start(second));

  EXPECT_TRUE(attribution.IsStarted());
  // Refused requests count too: one accepted and two ignored make 3.
  EXPECT_EQ(attribution.StartRequests(), 3);
  EXPECT_EQ(attribution.StartedWith()->environment, AttributionEnvironment::kProduction);
  const auto logs = trace.LogTexts();
  EXPECT_THAT(logs, Contains("Attribution service started (production)"));
  EXPECT_EQ(
      std::count(logs.begin(), logs.end(), "Attribution service already started: start request ignored"), 2);
  EXPECT_THAT(trace.Everything(), Not(HasSubstr("abcdefghijkl"))) << "the app token stays out of the log";
}

TEST(AttributionTest, AMalformedTokenDoesNotStartTheService) {
  Attribution attribution;
  // Twelve letters, the right length, but in upper case. The refusal must not use up the one start
  // that a run allows.
  EXPECT_FALSE(attribution.Start({"ABCDEFGHIJKL"}));
  EXPECT_FALSE(attribution.IsStarted());
  EXPECT_TRUE(attribution.Start({"abcdefghijkl"})) << "a later good start still counts";
}

}  // namespace
}  // namespace engine::services
