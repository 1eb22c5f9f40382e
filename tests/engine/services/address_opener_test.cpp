/*
 * Checks which addresses are accepted for opening and what becomes of them in each mode.
 * IsOpenableAddress is tried on its own first, then through OpenAddress, which returns false for a
 * refusal. Headless mode records an accepted address, while desktop mode starts a program with it,
 * so Pump is called until none is running. A short test at the end covers the trace of haptic
 * pulses.
 */
#include "engine/services/address_opener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/services/haptics.h"
#include "service_test_support.h"

namespace engine::services {
namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(AddressOpenerTest, OnlyWebAndStorePagesAreOpenable) {
  for (const char* good :
       {"http://example.com", "https://example.com/privacy?lang=en", "HTTPS://EXAMPLE.COM/",
        "market://details?id=com.torvex.game", "itms-apps://itunes.apple.com/app/id123"}) {
    EXPECT_TRUE(IsOpenableAddress(good)) << good;
  }
  for (const char* bad :
       {"", "javascript:alert(1)", "JavaScript:alert(1)", "file:///etc/passwd", "data:text/html,hi",
        "intent://scan#Intent;end", "ftp://example.com", "market:details", "http:/example.com", "http://",
        "http:///etc/passwd", "http://exa mple.com", "http://example.com\n", " http://example.com",
        "-http://x", "mailto:someone@example.com"}) {
    EXPECT_FALSE(IsOpenableAddress(bad)) << bad;
  }
  // Well formed apart from its 7 + 3000 + 4 = 3011 characters, so the length alone must refuse it.
  EXPECT_FALSE(IsOpenableAddress("http://" + std::string(3000, 'a') + ".com"));
}

TEST(AddressOpenerTest, HeadlessRecordsAcceptedAddressesAndLogsRefusals) {
  testing::TraceRecorder trace;
  AddressOpener opener;
  EXPECT_TRUE(opener.OpenAddress("https://example.com/terms"));
  EXPECT_FALSE(opener.OpenAddress("javascript:alert(1)"));
  EXPECT_FALSE(opener.OpenAddress("file:///etc/passwd"));
  EXPECT_FALSE(opener.OpenAddress(""));

  ASSERT_EQ(trace.Of("url").size(), 1u);
  EXPECT_EQ(trace.Of("url")[0], (nlohmann::json{{"address", "https://example.com/terms"}}));
  EXPECT_THAT(opener.Opened(), ElementsAre("https://example.com/terms"));
  // A refusal names the scheme but not the rest of the address. ElementsAre also demands that the
  // accepted address logs nothing.
  EXPECT_THAT(trace.LogTexts(), ElementsAre("Address refused: \"javascript:\" addresses are not opened",
                                            "Address refused: \"file:\" addresses are not opened",
                                            "Address refused: it is empty"));
}

TEST(AddressOpenerTest, DesktopModeHandsTheAddressToTheOpenerWithoutAShell) {
  testing::TempDataDir dir;
  const auto output = dir.Path() / "opened.txt";
  const auto marker = dir.Path() / "injected";
  const auto script = dir.Path() / "fake-open";
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is run. printf '%s' adds no newline, which allows an exact comparison later.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << output.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  // Shell syntax in the address stays plain text: it reaches the opener as one argument.
  const std::string address = "https://example.com/?q=$(touch${IFS}" + marker.string() + ")&x=`touch${IFS}" +
                              marker.string() + "`;touch${IFS}" + marker.string();
  // A shell would expand ${IFS} to blanks, so the address needs no space of its own to run touch
  // and create the marker.
  AddressOpener opener(AddressMode::kDesktop, script.string());
  ASSERT_TRUE(opener.OpenAddress(address));
  testing::PumpUntil([&] { opener.Pump(); }, [&] { return opener.RunningOpeners() == 0; });

  std::stringstream written;
  written << std::ifstream(output).rdbuf();
  EXPECT_EQ(written.str(), address);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(AddressOpenerTest, DesktopModeReportsAnOpenerThatCannotStart) {
  testing::TraceRecorder trace;
  // The failure to start must already show in the result of OpenAddress, without a Pump.
  AddressOpener opener(AddressMode::kDesktop, "/nonexistent/torvex-opener");
  EXPECT_FALSE(opener.OpenAddress("https://example.com"));
  EXPECT_THAT(trace.LogTexts(), ElementsAre(HasSubstr("could not be opened")));
}

TEST(HapticsTest, APulseIsTracedWithItsType) {
  testing::TraceRecorder trace;
  Haptics haptics;
  EXPECT_TRUE(haptics.Perform(HapticType::kVirtualKey));
  EXPECT_TRUE(haptics.Perform(HapticType::kReject));
  EXPECT_EQ(haptics.PerformedCount(), 2);
  EXPECT_THAT(trace.Of("haptic"),
              ElementsAre(nlohmann::json{{"type", "VIRTUAL_KEY"}}, nlohmann::json{{"type", "REJECT"}}));
}

}  // namespace
}  // namespace engine::services
