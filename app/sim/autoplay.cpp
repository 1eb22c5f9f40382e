#include "app/sim/autoplay.h"

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/cli/command_line.h"
#include "app/runtime/game_runtime.h"
#include "app/sim/field_reader.h"
#include "app/sim/trace_writer.h"
#include "engine/core/automation.h"
#include "engine/core/content_error.h"
#include "engine/core/data_dir.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/replay/replay_recorder.h"
#include "engine/scene/scene_manager.h"
#include "game/shooter/kill_cam_director.h"

namespace app::sim {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Options {
  int levels = 3;
  std::optional<std::string> dataDir;
  engine::automation::AutopilotOptions pilot;
  std::optional<std::string> contentDir;
};

constexpr const char* kUsage =
    "usage: torvex autoplay [--levels N] [--human] [--seed N] [--data-dir DIR] [--content DIR]\n";

// Returns the exit status when the command line says to stop (help, or a mistake).
std::optional<int> ParseArgs(const std::vector<std::string>& args, Options& o, std::ostream& out,
                             std::ostream& err) {
  CLI::App command("Headless: the autopilot plays levels from the saved progress.", "torvex autoplay");
  command.add_option("--levels", o.levels, "how many levels to play (default 3)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  command.add_option("--data-dir", o.dataDir, "the profile to play from (default: the game's own)");
  command.add_flag(
      "--human", o.pilot.human,
      "play within a person's limits: what is on screen, a reaction time, a finger of limited speed");
  command.add_option("--seed", o.pilot.seed, "the human bot's chances (default 1; each level the next seed)");
  cli::AddContentOption(command, o.contentDir);
  return cli::ParseCommandLine(command, kUsage, args, out, err);
}

// Plays levels one after another the way a player would, with the bot's finger.
class Autoplay {
 public:
  Autoplay(std::unique_ptr<engine::World> world, std::ostream& out,
           engine::automation::AutopilotOptions pilot)
      : world_(std::move(world)), out_(out), pilot_(pilot) {
    trace_.SetWorld(world_.get());
    engine::trace::SetSink(&trace_);
  }
  ~Autoplay() { engine::trace::SetSink(nullptr); }

  int Run(int levels) {
    scenes().LoadSceneNow(scenes().SceneNameAt(0));
    int won = 0, lost = 0;
    double coins = 0, seconds = 0;
    for (int i = 0; i < levels; ++i) {
      if (!StepUntil([&] { return LevelStarted(); }, 60)) {
        out_ << "autoplay: no level started\n";
        return 1;
      }
      const std::string name = scenes().activeSceneName();
      const double startedAt = world_->time().unscaledTime;
      const std::size_t mark = trace_.Mark();
      auto pilot = engine::automation::MakeAutopilot(pilot_);
      ++pilot_.seed;  // every level its own chances
      if (!pilot) {
        out_ << "autoplay: this build has no autopilot\n";
        return 1;
      }
      bool finished = StepUntil(
          [&] {
            if (pilot && !pilot->Drive(*world_, input(), static_cast<float>(kFrame))) pilot.reset();
            return trace_.Seen("onWin", mark) || trace_.Seen("onLose", mark);
          },
          120);
      const bool levelWon = finished && trace_.Seen("onWin", mark);
      const double levelCoins = Number("CurrencyManager", "coinsToAdd");
      const int kills =
          static_cast<int>(Number("LevelManager", "totalEnemies") - Number("LevelManager", "currentEnemies"));
      const int heads = static_cast<int>(Number("LevelManager", "headShots"));
      const double took = world_->time().unscaledTime - startedAt;
      char line[256];
      std::snprintf(line, sizeof line, "%-10s %-4s kills %2d  head shots %2d  coins %6.0f  %5.1f s\n",
                    name.c_str(), levelWon ? "won" : "lost", kills, heads, levelCoins, took);
      out_ << line;
      seconds += took;
      if (levelWon) {
        ++won;
        coins += levelCoins;
      } else {
        ++lost;
      }
      // Also after the last level: its win screen credits its coins.
      if (!MoveOn(levelWon, took)) {
        out_ << "autoplay: could not leave " << name << "\n";
        return 1;
      }
    }
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "%d levels: %d won, %d lost, %.0f coins, %.1f s of play; %d win screens, %.0f coins held "
                  "(%.0f from missions)\n",
                  levels, won, lost, coins, seconds, winScreens_, Number("SaveManager", "Coins"),
                  missionCoins_);
    out_ << summary;
    return lost == 0 && missedWinScreens_ == 0 ? 0 : 1;
  }

 private:
  engine::SceneManager& scenes() { return *world_->GetModule<engine::SceneManager>(); }
  engine::Input& input() { return *world_->GetModule<engine::Input>(); }

  template <typename Done>
  bool StepUntil(Done done, double realSeconds) {
    for (int frame = 0, limit = static_cast<int>(realSeconds / kFrame); frame < limit; ++frame) {
      if (done()) return true;
      world_->Step(kFrame);
    }
    return done();
  }

  bool LevelStarted() {
    try {
      return !ReadField(*world_, "LevelManager", "won").get<bool>() && world_->time().frameCount > 2;
    } catch (const std::exception&) {
      return false;
    }
  }

  double Number(const char* type, const char* field) {
    try {
      const auto v = ReadField(*world_, type, field);
      return v.is_number() ? v.get<double>() : 0.0;
    } catch (const std::exception&) {
      return 0.0;
    }
  }

  // The screens that may come between a win and the win screen, and the buttons a player who wants
  // to go on presses on each (declining what costs a video). The last one leads to the next level.
  struct FollowUp {
    const char* type;
    std::vector<const char*> presses;
    bool loadsNextLevel = false;
  };
  static const std::vector<FollowUp>& FollowUps() {
    static const std::vector<FollowUp> screens = {
        {"GunUnlockCanvas", {"NextButton"}},
        {"GunRVUpgradeCanvas", {"NoThanks"}},
        {"GunCanvas", {"CloseCanvas"}},
        {"BuyItemCanvas", {"CloseCanvas"}},
        {"GearDropCanvas", {"NoThanks", "ShowWinCanvas"}},
        {"RandomSkinUnlockCanvas", {"NoThanks", "LoadNextLevel"}, true},
    };
    return screens;
  }

  // Whether the kill-cam is still playing the shot back (the recording not yet played to its end, in
  // recorded time: a replay slowed around kills takes longer than the shot did).
  bool ReplayPlaying() {
    const auto* recorder = world_->GetModule<engine::ReplayRecorder>();
    return recorder != nullptr && recorder->isReplaying() && !recorder->playbackFinished();
  }

  // After a win: through the follow-up screens and the win screen to the next level, pressing each
  // once it has shown for a moment; after a loss: the same level again.
  // `shotSeconds`: how long the level was played; the kill-cam replays that much, or longer when
  // slowed, before the screens: the wait for them counts from the replay's end.
  bool MoveOn(bool levelWon, double shotSeconds) {
    const std::size_t mark = trace_.Mark();
    const double slowestReplay = shotSeconds / Torvex::KillCamDirector::kSlowestPlaybackRate;
    if (levelWon && !StepUntil([&] { return !ReplayPlaying(); }, slowestReplay + 10)) return false;
    const double start = world_->time().unscaledTime;
    std::optional<double> winScreenAt;
    std::map<std::string, double> shownAt;
    std::set<std::string> pressed;
    std::optional<double> missionScreenAt;
    bool asked = false;
    bool chestOpened = false;
    bool briefcaseClosed = false;
    return StepUntil(
        [&] {
          const double now = world_->time().unscaledTime;
          if (!asked && !levelWon) asked = Call("LevelManager", "ReplayLevel");
          // A complete mission's screen comes first: claim what it offers, then go on to the win screen.
          if (!missionScreenAt && trace_.Seen("spawn:MissionCanvas", mark)) missionScreenAt = now;
          if (missionScreenAt && now - *missionScreenAt > 1.0) {
            const double before = Number("SaveManager", "Coins");
            if (CallAll("MissionSlot", "ClaimReward") > 0) {
              missionCoins_ += Number("SaveManager", "Coins") - before;
              out_ << "  MissionCanvas\n";
              Call("MissionCanvas", "CloseCanvas");
              missionScreenAt = now + 1e9;
            }
          }
          if (!asked && !winScreenAt && trace_.Seen("spawn:WinCanvas", mark)) {
            winScreenAt = now;
            ++winScreens_;
          }
          for (const FollowUp& screen : FollowUps()) {
            if (asked || pressed.count(screen.type) > 0 || !Shown(screen.type)) continue;
            const double since = shownAt.emplace(screen.type, now).first->second;
            if (now - since < 1.0) continue;
            out_ << "  " << screen.type << "\n";
            for (const char* press : screen.presses) Call(screen.type, press, true);
            pressed.insert(screen.type);
            if (screen.loadsNextLevel) asked = true;
          }
          // Reward screens before the win screen: the free chest, then on; the briefcase declined.
          if (!chestOpened && now - start > 1.0 && Call("GoldenChestSlot", "UnlockChest")) {
            chestOpened = true;
            out_ << "  GoldenChestCanvas\n";
          }
          if (chestOpened && now - start > 2.0) Call("GoldenChestCanvas", "CloseCanvas");
          if (!briefcaseClosed && now - start > 3.0 && Call("BriefcaseCanvas", "CloseCanvas")) {
            briefcaseClosed = true;
            out_ << "  BriefcaseCanvas\n";
          }
          if (!asked && winScreenAt && now - *winScreenAt > 3.0) asked = Call("WinCanvas", "PlayNextLevel");
          if (!asked && now - start > 20.0) {
            // No win screen came: the player would be stuck here.
            out_ << "autoplay: no win screen after " << scenes().activeSceneName() << "\n";
            ++missedWinScreens_;
            asked = Call("LevelManager", "PlayNextLevel");
          }
          return asked && SceneLoadedSince(mark);
        },
        60);
  }

  bool SceneLoadedSince(std::size_t mark) {
    for (int i = 0, n = scenes().sceneCountInBuildSettings(); i < n; ++i) {
      if (trace_.Seen("scene:" + scenes().SceneNameAt(i), mark)) return true;
    }
    return false;
  }

  // Whether a component of that type is on screen (its object active).
  bool Shown(const char* type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type);
    if (!info) return false;
    for (engine::Component* c : world_->FindAll<engine::Component>()) {
      if (c->type() && c->type()->IsA(*info) && c->gameObject().activeInHierarchy() && !c->destroyPending())
        return true;
    }
    return false;
  }

  // Calls the operation on the first live component of that type (only a shown one, if asked).
  bool Call(const char* type, const char* operation, bool shownOnly = false) {
    return CallOn(type, operation, 1, shownOnly) > 0;
  }
  // Calls it on every live component of that type; answers how many.
  int CallAll(const char* type, const char* operation) { return CallOn(type, operation, -1); }

  int CallOn(const char* type, const char* operation, int most, bool shownOnly = false) {
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type);
    if (!info || !info->FindOperation(operation)) return 0;
    int called = 0;
    for (engine::Component* c : world_->FindAll<engine::Component>()) {
      if (called == most) break;
      if (shownOnly && (!c->gameObject().activeInHierarchy() || c->destroyPending())) continue;
      if (c->type() && c->type()->IsA(*info)) {
        engine::InvokeOperation(*c, operation, nullptr);
        ++called;
      }
    }
    return called;
  }

  std::unique_ptr<engine::World> world_;
  std::ostream& out_;
  engine::automation::AutopilotOptions pilot_;
  int winScreens_ = 0;
  int missedWinScreens_ = 0;
  double missionCoins_ = 0;  // what the claimed mission rewards paid
  std::ostream null_{nullptr};
  TraceWriter trace_{null_};
};

}  // namespace

int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options parsed;
  if (std::optional<int> stop = ParseArgs(args, parsed, out, err)) return *stop;
  const Options* options = &parsed;
  RuntimeOptions runtime;
  if (options->contentDir) runtime.contentDir = *options->contentDir;
  runtime.dataDir = engine::ResolveDataDir(
      options->dataDir ? std::optional<std::filesystem::path>(*options->dataDir) : std::nullopt);
  ProfileStatus profile;
  runtime.profileStatus = &profile;
  try {
    std::unique_ptr<engine::World> world = CreateGameWorld(runtime);
    if (profile.heldElsewhere) {
      // Playing on would win levels that are never saved: the player's choice is to close the other one.
      err << "torvex autoplay: the profile in " << runtime.dataDir->string()
          << " is in use by another Torvex; close it, or give another --data-dir\n";
      return 1;
    }
    Autoplay autoplay(std::move(world), out, options->pilot);
    ReportProfileNotices(profile, "torvex autoplay", err);
    return autoplay.Run(options->levels);
  } catch (const engine::ContentError& e) {
    err << "content: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace app::sim
