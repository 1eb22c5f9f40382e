#pragma once
// Fixtures for the missions' tests: the headless level world with the missions registered, a mission
// list built in code, a manager over it, and a device clock the test sets as local date and time.
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "game/missions/mission_list_obj.h"
#include "game/missions/mission_manager.h"
#include "game/missions/missions_types.h"
#include "game/progress/local_ticks.h"
#include "game/progress/save_manager.h"
#include "tests/game/flow/level_test_support.h"

namespace missions_test {

using Torvex::MissionObj;
using Type = MissionObj::MissionType;

struct Mission {
  Type type;
  int amount = 1;
  float reward = 100;
};

inline std::shared_ptr<Torvex::MissionListObj> MakeList(const std::vector<Mission>& missions) {
  auto list = std::make_shared<Torvex::MissionListObj>();
  for (std::size_t i = 0; i < missions.size(); ++i) {
    auto m = std::make_shared<MissionObj>();
    m->missionType = missions[i].type;
    m->amount = missions[i].amount;
    m->reward = missions[i].reward;
    m->title = "mission " + std::to_string(i);
    list->missions.push_back(std::move(m));
  }
  return list;
}

// `count` missions, all advanced by level wins, each complete after one.
inline std::vector<Mission> Wins(int count) {
  return std::vector<Mission>(count, Mission{Type::LevelComplete});
}

// The instant the device's wall clock shows this local date and time.
inline std::chrono::system_clock::time_point LocalInstant(int year, int month, int day, int hour, int minute,
                                                          int second = 0) {
  return *Torvex::InstantOfLocal({year, month, day, hour, minute, second, 0});
}

class MissionsTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Torvex::RegisterMissionsTypes();
    SetNow(LocalInstant(2026, 12, 25, 10, 0));
    Torvex::SaveManager::SetClock([this] { return now_; });
  }
  void TearDown() override {
    Torvex::MissionManager::instance = nullptr;
    LevelTest::TearDown();
  }

  void SetNow(std::chrono::system_clock::time_point now) { now_ = now; }
  void MoveClock(std::chrono::seconds by) { now_ += by; }

  // A manager over `missions`, woken; it starts (and looks at the clock) in the next frame.
  Torvex::MissionManager& AddManager(const std::vector<Mission>& missions) {
    auto& manager = world->CreateObject("MissionManager").AddComponent<Torvex::MissionManager>();
    manager.missionList = MakeList(missions);
    return manager;
  }

  static std::vector<int> Positions() {
    return {Torvex::SaveManager::Mission1(), Torvex::SaveManager::Mission2(),
            Torvex::SaveManager::Mission3()};
  }

 private:
  std::chrono::system_clock::time_point now_;
};

}  // namespace missions_test
