#pragma once
// Fixtures for the service managers: a level world with the platform's ad service configured per
// test, the real ad manager and remote variables manager, and the level music.
#include <memory>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "game/flow/level_music.h"
#include "game/services/ads_manager.h"
#include "game/services/max_variables_manager.h"
#include "tests/game/flow/level_test_support.h"

namespace services_test {

class ServicesTest : public level_test::LevelTest {
 protected:
  void TearDown() override {
    Torvex::AdsManager::instance = nullptr;
    Torvex::MaxVariablesManager::instance = nullptr;
    Torvex::LevelMusic::instance = nullptr;
    LevelTest::TearDown();
  }
  // A fresh world, store and platform for the next case of a table.
  void Restart() {
    TearDown();
    ads = nullptr;
    variables = nullptr;
    SetUp();
  }

  // A platform whose ad service behaves as `options` says, with quick loads.
  void Platform(engine::services::PlatformOptions options = {}) {
    options.adTimings.loadSeconds = 0.2;
    InstallPlatform(std::move(options));
  }
  static engine::services::AdMediation& Service() { return engine::services::Platform::Get().GetAds(); }

  Torvex::MaxVariablesManager& AddVariables() {
    variables = &world->CreateObject("MaxVariablesManager").AddComponent<Torvex::MaxVariablesManager>();
    return *variables;
  }
  // The real ad manager; the service starts in the next frames.
  Torvex::AdsManager& AddAds() {
    ads = &world->CreateObject("AdsManager").AddComponent<Torvex::AdsManager>();
    return *ads;
  }
  // Ad manager started, with one rewarded video and one interstitial loaded.
  void StartAds() {
    if (ads == nullptr) AddAds();
    ASSERT_TRUE(StepUntil(
        [&] {
          return Service().IsRewardedReady(ads->RewardedAdUnitId) &&
                 Service().IsInterstitialReady(ads->interstitialAdUnitId);
        },
        3));
  }
  engine::AudioSource& AddMusic() {
    auto& object = world->CreateObject("LevelMusic");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = std::make_shared<engine::AudioClip>("music", 8000, 1, std::vector<float>(8000, 0.0f));
    source.loop = true;
    auto& music = object.AddComponent<Torvex::LevelMusic>();
    music.audioSource = &source;
    music.normalMusic = source.clip;
    source.Play();
    return source;
  }
  int AnalyticsCount(std::string_view name) const { return trace.Count("analytics", name); }

  Torvex::AdsManager* ads = nullptr;
  Torvex::MaxVariablesManager* variables = nullptr;
};

}  // namespace services_test
