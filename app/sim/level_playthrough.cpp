/*
 * Plays levels without a window and judges the outcome. Each playthrough builds its own world,
 * loads one scene, lets an autopilot feed the input frame by frame, and turns the first win or
 * loss the level raises into a result. Build list scenes, inline scenes, human tries and the
 * report all go through Playthrough::Play, so they treat a missing manager, missing bounds and
 * content errors alike. The report plays each level once with the perfect pilot and hands only the
 * levels it won to the human bot.
 */
#include "app/sim/level_playthrough.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/runtime/game_runtime.h"
#include "engine/core/automation.h"
#include "engine/core/content_error.h"
#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/build_list.h"
#include "engine/scene/content_root.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/level_manager.h"
#include "game/shooter/bullet_controller.h"
#include "game/world/civilian_controller.h"
#include "game/world/level_bounds.h"

namespace app::sim {
namespace {

using Outcome = LevelPlaythrough::Outcome;

// Why the level was lost, read in the moment onLose is raised: a dead bystander, else the bullet
// that is still flying ran into something that stops it (it hides only after the loss is raised).
std::string LossCause(engine::World& world) {
  // Inactive civilians are searched too, so a dead one that has been switched off still explains
  // the loss. This check comes first: a dead civilian is named even when the bullet is also out of
  // bounds.
  for (auto* civilian : world.FindAll<Torvex::CivilianController>(/*includeInactive=*/true)) {
    if (civilian->IsDead()) return "lost by killing a civilian";
  }
  if (const auto* bullet = world.Find<Torvex::BulletController>(); bullet != nullptr) {
    Torvex::LevelBounds* bounds = Torvex::LevelBounds::instance.Get();
    if (bounds != nullptr && !bounds->Contains(bullet->transform().position()))
      return "lost out of the level's bounds";
    return "lost into an obstacle";
  }
  // With no dead civilian and no bullet found, nothing more exact can be said.
  return "lost";
}

// %g drops trailing zeros, so 60.0 reads "60" and 2.5 reads "2.5".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// One level in a world of its own.
class Playthrough {
 public:
  // Seeding comes after the world is built, so random numbers drawn during its creation do not
  // shift the sequence the level sees for a given seed.
  explicit Playthrough(const PlaythroughOptions& options) : options_(options) {
    RuntimeOptions runtime;
    runtime.contentDir = options.contentDir;
    world_ = CreateGameWorld(runtime);
    engine::random::Seed(options.pilot.seed);
  }

  engine::SceneManager& scenes() { return *world_->GetModule<engine::SceneManager>(); }

  // Returns nothing only when the scene loaded but holds no LevelManager. The try block spans both
  // the load and the run, so a content error thrown in mid-play also becomes a Failed result
  // carrying its message.
  std::optional<LevelPlaythrough> Play(const std::string& name) {
    LevelPlaythrough result;
    result.level = name;
    try {
      scenes().LoadSceneNow(name);
      auto* level = world_->Find<Torvex::LevelManager>(/*includeInactive=*/true);
      if (level == nullptr) return std::nullopt;
      if (world_->Find<Torvex::LevelBounds>(/*includeInactive=*/true) == nullptr) {
        result.outcome = Outcome::Failed;
        result.reason = "it has no LevelBounds: a missed shot would never end";
        return result;
      }
      Run(*level, result);
    } catch (const engine::ContentError& e) {
      result.outcome = Outcome::Failed;
      result.reason = e.what();
    }
    return result;
  }

 private:
  // Steps the level until a verdict or until the frames run out. The handlers write to `ended` and
  // `cause` by reference, so both are declared before the connections and outlive them.
  void Run(Torvex::LevelManager& level, LevelPlaythrough& result) {
    auto pilot = engine::automation::MakeAutopilot(options_.pilot);
    if (!pilot) {
      result.outcome = Outcome::Failed;
      result.reason = "the autopilot is missing";
      return;
    }
    std::optional<Outcome> ended;
    std::string cause;
    // The first verdict stands: a win raised after a loss changes nothing, and the other way
    // round.
    engine::Connection onWin = level.onWin.Attach([&] {
      if (!ended) ended = Outcome::Won;
    });
    engine::Connection onLose = level.onLose.Attach([&] {
      if (ended) return;
      // A horde level that a crash ends is won, though announced with onLose: the level was not lost.
      if (!level.lost) {
        ended = Outcome::Won;
        return;
      }
      ended = Outcome::Lost;
      cause = LossCause(*world_);
    });

    engine::Input& input = *world_->GetModule<engine::Input>();
    const double dt = options_.frameSeconds;
    // Taken after the load and from unscaled time, so neither loading nor a level that slows its
    // own time distorts the seconds reported.
    const double startedAt = world_->time().unscaledTime;
    // The time limit becomes a frame count: 60 s at 1/60 s gives 3600 frames. Rounding matters
    // because the division may land just below the whole number, and cutting it off would lose a
    // frame.
    const auto frames = static_cast<long long>(std::llround(options_.timeoutSeconds / dt));
    for (long long frame = 0; frame < frames && !ended; ++frame) {
      // Input is fed before the step so that this frame already sees it. When Drive returns false
      // the pilot is dropped but the world keeps stepping, so a verdict still on its way is
      // caught.
      if (pilot && !pilot->Drive(*world_, input, static_cast<float>(dt))) pilot.reset();
      world_->Step(dt);
    }
    result.seconds = world_->time().unscaledTime - startedAt;
    result.outcome = ended.value_or(Outcome::TimedOut);
    if (result.outcome == Outcome::Lost) result.reason = cause;
    if (result.outcome == Outcome::TimedOut)
      result.reason = "timed out after " + Seconds(options_.timeoutSeconds) + " s";
  }

  PlaythroughOptions options_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace

std::optional<LevelPlaythrough> PlayBuildListScene(const std::string& name,
                                                   const PlaythroughOptions& options) {
  Playthrough playthrough(options);
  return playthrough.Play(name);
}

// `scene` must be a JSON object, since value() throws for any other kind. A missing "name" gives
// an empty name.
std::optional<LevelPlaythrough> PlayInlineScene(const nlohmann::json& scene,
                                                const PlaythroughOptions& options) {
  Playthrough playthrough(options);
  const std::string name = scene.value("name", std::string());
  try {
    playthrough.scenes().AddScene(scene, "inline scene " + name);
  } catch (const engine::ContentError& e) {
    // The outcome needs no assignment here, because a LevelPlaythrough starts out as Failed.
    LevelPlaythrough failed;
    failed.level = name;
    failed.reason = e.what();
    return failed;
  }
  return playthrough.Play(name);
}

// A content error in the build list itself is not caught here and reaches the caller, while an
// error inside one scene only marks that level as failed.
std::vector<LevelPlaythrough> PlayShippedLevels(const PlaythroughOptions& options,
                                                const BuildListShare& share) {
  RegisterAllTypes();
  const engine::ContentRoot content(options.contentDir ? *options.contentDir : engine::ContentDir());
  const engine::BuildList buildList = engine::BuildList::Load(content);
  std::vector<LevelPlaythrough> levels;
  const std::vector<std::string>& scenes = buildList.scenes();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // Shares count build list positions, including scenes that are not levels: index 2 of 3 takes
    // positions 1, 4, 7 and so on, so shares can differ in how many levels they hold.
    if (!share.Includes(i)) continue;
    if (auto played = PlayBuildListScene(scenes[i], options)) levels.push_back(std::move(*played));
  }
  return levels;
}

// `options` is a copy, so the changes to the pilot stay out of the caller's settings. Fixed seeds
// make the record repeatable.
HumanRecord PlayAsHuman(const std::string& name, int tries, PlaythroughOptions options) {
  HumanRecord record;
  record.level = name;
  options.pilot.human = true;
  for (int seed = 1; seed <= tries; ++seed) {
    options.pilot.seed = static_cast<std::uint64_t>(seed);
    const std::optional<LevelPlaythrough> played = PlayBuildListScene(name, options);
    // A scene that is no level leaves zero tries and no failure text; clearsBar still refuses it
    // because it asks for at least one try.
    if (!played) break;
    if (played->outcome == Outcome::Failed) {
      record.failure = played->reason;
      break;
    }
    // Losses and timeouts both count as tries, so running out of time lowers the rate just as a
    // crash does.
    ++record.tries;
    if (played->won()) ++record.won;
  }
  return record;
}

std::string Describe(const HumanRecord& record) {
  if (!record.failure.empty())
    return record.level + ": the human bot could not play it (" + record.failure + ")";
  char line[160];
  // snprintf cuts the line at 159 characters, so a very long level name shortens the text instead
  // of overrunning the buffer.
  std::snprintf(line, sizeof line, "%s: the human bot won %d of %d tries (%.0f%%)", record.level.c_str(),
                record.won, record.tries, 100.0 * record.rate());
  return line;
}

std::string Describe(const LevelPlaythrough& playthrough) {
  if (playthrough.won()) return playthrough.level + ": won by the autopilot";
  return playthrough.level + ": the autopilot could not win it (" + playthrough.reason + ")";
}

int ReportShippedLevels(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err,
                        const BuildListShare& share) {
  PlaythroughOptions options;
  options.contentDir = contentDir;
  std::vector<LevelPlaythrough> levels;
  try {
    levels = PlayShippedLevels(options, share);
  } catch (const engine::ContentError& e) {
    err << e.what() << "\n";
    return 1;
  }
  int unwinnable = 0, tooHard = 0;
  for (const LevelPlaythrough& level : levels) {
    out << Describe(level) << "\n";
    if (!level.won()) {
      ++unwinnable;
      // A level the perfect pilot cannot win skips the human tries, so it is counted under one
      // heading only.
      continue;
    }
    const HumanRecord human = PlayAsHuman(level.level, kHumanTries, options);
    out << Describe(human) << "\n";
    // With 40 tries, 20 wins give 0.5 and pass, while 19 give 0.475 and fail. A failure that
    // stopped the tries counts as too hard as well.
    if (!human.clearsBar()) ++tooHard;
  }
  const char* plural = levels.size() == 1 ? "" : "s";
  if (unwinnable > 0)
    err << "the autopilot could not win " << unwinnable << " of " << levels.size() << " level" << plural
        << "\n";
  if (tooHard > 0) {
    err << "the human bot won less than " << static_cast<int>(kHumanWinBar * 100) << "% of its tries in "
        << tooHard << " of " << levels.size() << " level" << plural << "\n";
  }
  // A share without levels leaves both counts at zero and therefore passes.
  return unwinnable == 0 && tooHard == 0 ? 0 : 1;
}

}  // namespace app::sim
