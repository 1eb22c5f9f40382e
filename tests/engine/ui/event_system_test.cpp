/*
 * Feeds pointer input to the event system and checks which button hooks fire and when. SetUp puts
 * a button with an image on a canvas and attaches handlers that write into one shared log, so the
 * order of its entries is the order of the hooks. The tests then move through down, move and up,
 * and compare the log and the event system's own state.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    AddPointer();
    GameObject& canvas = MakeCanvas("Canvas");
    // The button covers x from 100 to 300 and y from 100 to 200: (150, 150) is on it and (700,
    // 700) is not.
    buttonObject = &MakeRect(canvas, "Button", {100, 100}, {200, 100});
    buttonObject->AddComponent<Image>();
    button = &buttonObject->AddComponent<Button>();
    connections += button->onClick.Attach([this] { log.push_back("click"); });
    connections += button->onPressed.Attach([this] { log.push_back("pressed"); });
    connections += button->onReleased.Attach([this] { log.push_back("released"); });
    Frame();
  }
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
  std::vector<std::string> log;
  Connections connections;
};

TEST_F(EventSystemTest, DownThenUpOnTheButtonClicksIt) {
  Down({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"pressed"}));
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(events->pressedControl(), button);
  MoveTo({160, 140});  // moving within the button keeps the press
  Up({160, 140});
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released", "click"}));
  EXPECT_EQ(events->pressedControl(), nullptr);
}

TEST_F(EventSystemTest, ReleasingElsewhereReleasesWithoutAClick) {
  Down({150, 150});
  MoveTo({700, 700});
  Up({700, 700});
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(EventSystemTest, ATapWithinOneFrameIsAFullClick) {
  // Both events are fed before the frame runs, so the press and the release have to be handled in
  // the same frame without losing either.
  input->FeedPointerDown({150, 150});
  input->FeedPointerUp({150, 150});
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released", "click"}));
}

TEST_F(EventSystemTest, AButtonThatBecomesNonInteractableWhileHeldDoesNotClick) {
  Down({150, 150});
  // The release hook still runs, so whatever onPressed started can be ended; only the click is
  // dropped.
  button->interactable = false;
  Up({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"pressed", "released"}));
}

TEST_F(EventSystemTest, PointerOverControlCoversThePressFromDownToUp) {
  bool seenInUpdate = false;
  // Samples the answer from inside Update, where gameplay code would ask. It writes only in a
  // frame with a button down, so the flag keeps its value in between.
  struct Probe : Component {
    EventSystem* events = nullptr;
    bool* seen = nullptr;
    void Update() override {
      if (world().GetModule<Input>()->GetMouseButtonDown()) *seen = events->IsPointerOverControl();
    }
  };
  Probe& probe = world.CreateObject("Probe").AddComponent<Probe>();
  probe.events = events;
  probe.seen = &seenInUpdate;

  Down({150, 150});
  EXPECT_TRUE(seenInUpdate);  // already known to Update code in the frame of the press
  MoveTo({700, 700});
  EXPECT_TRUE(events->IsPointerOverControl());
  Up({700, 700});
  EXPECT_TRUE(events->IsPointerOverControl());  // the frame of the release still belongs to the tap
  Frame();
  EXPECT_FALSE(events->IsPointerOverControl());

  Down({700, 700});  // a press on the open screen is gameplay's
  // The flag was left true by the first press, so false here proves that the probe ran again and
  // got a different answer.
  EXPECT_FALSE(seenInUpdate);
  EXPECT_FALSE(events->IsPointerOverControl());
  Up({700, 700});
  EXPECT_TRUE(log.size() == 2u);  // only the first press reached the button
}

}  // namespace
}  // namespace engine::ui_test
