// The renderer only looks: the same frames played headless and in the window leave the world in the
// same state and write the same trace.
#include <gtest/gtest.h>

#include <sstream>

#include "app/desktop/desktop_app.h"
#include "app/desktop/render_module.h"
#include "engine/core/input.h"
#include "engine/core/trace.h"
#include "engine/media/particle_system.h"
#include "engine/media/trail_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/app/desktop/desktop_test_scene.h"
#include "tests/app/desktop/test_display.h"

namespace app::desktop {
namespace {

using engine::Vec3;

// Keeps the trace in memory, one string per event, so that two runs can be compared line by line.
class TraceLines final : public engine::TraceSink {
 public:
  // The fields come by value so that the kind can be added to them. JSON objects keep their keys
  // sorted, so equal fields give equal text whatever order they were filled in.
  void Write(std::string_view kind, nlohmann::json fields) override {
    fields["kind"] = kind;
    lines.push_back(fields.dump());
  }
  std::vector<std::string> lines;
};

// Steers its object with the finger, as the bullet does, and reports where it is every frame.
class Steered : public engine::Component {
 protected:
  // The heading turns before the move, so a drag bends the path in the same frame, and the line is
  // emitted last, with the position the frame ends on. It needs the Input module in the world.
  void Update() override {
    auto* input = world().GetModule<engine::Input>();
    if (input->GetMouseButton()) heading_ += input->GetAxis("Mouse X") * 3;
    if (input->GetKeyDown("R")) ++restarts_;
    // Four units per second: a step of 1/60 s moves it about 0.067 units.
    const float speed = 4 * time().deltaTime;
    transform().SetPosition(transform().position() +
                            engine::Quat::Euler(0, heading_, 0) * Vec3::Forward() * speed);
    const Vec3 p = transform().position();
    engine::trace::Emit("log",
                        {{"text", "at"}, {"x", p.x}, {"z", p.z}, {"heading", heading_}, {"r", restarts_}});
  }

 private:
  // Yaw summed over every dragged frame and never wrapped, so one differing input shows in all
  // later trace lines.
  float heading_ = 0;
  int restarts_ = 0;
};

// Both runs build their world here, so they start from the same objects in the same order.
void BuildLevel(engine::World& world) {
  world.AddModule(std::make_unique<engine::Input>());
  world.AddModule(std::make_unique<engine::EventSystem>());
  testing::AddCamera(world, {0, 2, -8}, engine::Quat::Euler(10, 0, 0));
  testing::AddSun(world);
  testing::AddMesh(world, "Enemy", engine::MeshKind::Capsule, {1, 1, 4}, &testing::kEnemyRed, "Enemy");
  engine::MeshRenderer& bullet =
      testing::AddMesh(world, "Bullet", engine::MeshKind::Sphere, {0, 1, 0}, nullptr, "Bullet");
  bullet.gameObject().AddComponent<Steered>();
  bullet.gameObject().AddComponent<engine::TrailRenderer>().time = 0.5f;
  auto& sparks = bullet.gameObject().AddComponent<engine::ParticleSystem>();
  // Looping carries the effect past its 0.2 s duration, as the run lasts a full second.
  sparks.loop = true;
  sparks.duration = 0.2f;
  sparks.count = 8;

  engine::GameObject& canvas = world.CreateObject("HUD");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& retry = world.CreateObject("Retry", &canvas);
  retry.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
  retry.AddComponent<engine::Image>();
  retry.AddComponent<engine::Button>();
  engine::GameObject& label = world.CreateObject("Label", &canvas);
  label.AddComponent<engine::RectTransform>().sizeDelta = {600, 100};
  label.AddComponent<engine::Text>().text = "TAP TO SHOOT";
}

// A finger that presses the retry button, then drags across the screen; and the R key.
void Script(engine::World& world, int frame) {
  auto* input = world.GetModule<engine::Input>();
  if (frame == 3) input->FeedPointerDown({540, 960});
  if (frame == 4) input->FeedPointerUp({540, 960});
  if (frame == 10) input->FeedPointerDown({300, 500});
  // Twelve pixels a frame: 312 at frame 11, 648 at frame 39, and the release at 660 is the next
  // equal step.
  if (frame > 10 && frame < 40) input->FeedPointerMove({300.0f + 12 * (frame - 10), 500});
  if (frame == 40) input->FeedPointerUp({660, 500});
  if (frame == 20) input->FeedKeyDown("R");
  if (frame == 21) input->FeedKeyUp("R");
}

struct Outcome {
  std::vector<std::string> trace;
  std::vector<std::string> state;  // every object's pose, the particles and the trail
};

// Walks the tree depth first, parents before children, one line per object. The stream prints six
// significant digits, so smaller differences in a pose do not show here.
std::vector<std::string> Snapshot(const engine::World& world) {
  std::vector<std::string> out;
  // A lambda cannot name itself, so it is handed in as self; the recursive call needs the return
  // type spelled out.
  const auto visit = [&](const auto& self, const engine::GameObject& o) -> void {
    const Vec3 p = o.transform().position();
    const engine::Quat q = o.transform().rotation();
    std::ostringstream line;
    line << o.Path() << " " << p.x << "," << p.y << "," << p.z << " " << q.x << "," << q.y << "," << q.z
         << "," << q.w << " " << o.activeSelf();
    if (auto* s = o.GetComponent<engine::ParticleSystem>()) {
      // Ages, not positions: every effect draws its own random sequence, seeded in creation order
      // across the process, so two worlds built one after the other scatter their sparks differently.
      for (const engine::Particle& particle : s->particles()) line << " p" << particle.age;
    }
    if (auto* t = o.GetComponent<engine::TrailRenderer>()) {
      for (std::size_t i = 0; i < t->positionCount(); ++i) line << " t" << t->GetPosition(i).x;
    }
    if (auto* b = o.GetComponent<engine::Button>()) line << " pressed " << b->pressed();
    out.push_back(line.str());
    for (const engine::GameObject* child : o.children()) self(self, *child);
  };
  for (const engine::GameObject* root : world.Roots()) visit(visit, *root);
  return out;
}

constexpr int kFrames = 60;

Outcome Headless() {
  TraceLines sink;
  // The sink is a local behind a global pointer: it is set before the world is built and cleared
  // after the world is gone, before the sink itself dies.
  engine::trace::SetSink(&sink);
  Outcome outcome;
  {
    engine::World world;
    BuildLevel(world);
    for (int frame = 0; frame < kFrames; ++frame) {
      // Input is fed before the step, so the step of the same frame can read it.
      Script(world, frame);
      world.Step(1.0 / 60);
    }
    outcome.state = Snapshot(world);
  }
  engine::trace::SetSink(nullptr);
  outcome.trace = sink.lines;
  return outcome;
}

Outcome Windowed(int& status, std::string& err) {
  TraceLines sink;
  engine::trace::SetSink(&sink);
  Outcome outcome;
  {
    engine::World world;
    BuildLevel(world);
    DesktopOptions options;
    options.frames = kFrames;
    // The same fixed step as the headless run; wall-clock time would make the two diverge.
    options.frameSeconds = 1.0 / 60;
    std::ostringstream errors;
    DesktopApp app;
    status = app.Run(options, world, Script, errors);
    err = errors.str();
    // BuildLevel adds no such module, so finding one shows that the window run put it there.
    EXPECT_NE(world.GetModule<RenderModule>(), nullptr);
    EXPECT_FALSE(world.GetModule<RenderModule>()->attached()) << "the renderer must let go of the world";
    outcome.state = Snapshot(world);
  }
  engine::trace::SetSink(nullptr);
  outcome.trace = sink.lines;
  return outcome;
}

TEST(RendererStateTest, TheSameFramesHeadlessAndInTheWindowGiveTheSameWorldAndTrace) {
  TORVEX_REQUIRE_DISPLAY();
  const Outcome headless = Headless();
  // Starts as a failure, so only a status set by the run can pass.
  int status = -1;
  std::string err;
  const Outcome windowed = Windowed(status, err);
  ASSERT_EQ(status, 0) << err;
  // One Steered emits one line per frame, so 60 frames give 60 lines. This also keeps the indexes
  // below in range.
  ASSERT_EQ(headless.trace.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(windowed.trace, headless.trace);
  EXPECT_EQ(windowed.state, headless.state);
  // The script did steer: the run is not trivially the same.
  EXPECT_NE(headless.trace[5], headless.trace[50]);
  // The dump is compact, without a space after the colon; the count is 1 because R went down once,
  // at frame 20.
  EXPECT_NE(headless.trace.back().find("\"r\":1"), std::string::npos);
}

}  // namespace
}  // namespace app::desktop
