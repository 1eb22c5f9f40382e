/*
 * Checks what a button does when pressed through PressControl, without pointer input or hit
 * testing. Bind reads a list of calls from JSON into onClick, a press runs them against objects in
 * the test world, and Recorder components note what reached them. The same hook also takes
 * handlers attached from code, which run after the bound calls. Bad lists are refused while
 * binding, whereas a call that fails during a press is skipped.
 */
#include "engine/ui/button.h"

#include <functional>

#include "engine/ui/press_control.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    // The receiver has to exist before a test binds its calls, because a reference to an unknown
    // object is an error at binding.
    GameObject& receiver = world.CreateObject("Receiver");
    recorder = &receiver.AddComponent<Recorder>();
    canvas = &MakeCanvas("Canvas");
    buttonObject = &MakeRect(*canvas, "Button", {0, 0}, {200, 100});
    button = &buttonObject->AddComponent<Button>();
  }

  // GoogleTest builds a new fixture for each test, so SetUp fills these pointers afresh and
  // nothing recorded carries over to the next test.
  Recorder* recorder = nullptr;
  GameObject* canvas = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsTheBoundOperationsInOrderThenCodeHandlers) {
  Bind(*button, R"({"onClick": [
      {"target": {"ref": "Receiver"}, "call": "Ping"},
      {"target": {"ref": "Receiver"}, "call": "Take", "arg": 3}]})");
  std::vector<std::string> order;
  // The handler notes how many bound calls had been recorded when it ran; "code after 2" therefore
  // proves that both came first.
  Connection c = button->onClick.Attach(
      [&] { order.push_back("code after " + std::to_string(recorder->calls.size())); });
  ASSERT_TRUE(PressControl(*buttonObject));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ping", "Take 3"}));
  EXPECT_EQ(order, (std::vector<std::string>{"code after 2"}));
  // Inspecting shows a target by its object's name, not in the {"ref": ...} form that content
  // uses. Index 1 is the call with an argument.
  EXPECT_EQ(InspectComponent(*button, "onClick")[1],
            (nlohmann::json{{"target", "Receiver"}, {"call", "Take"}, {"arg", 3}}));
}

TEST_F(ButtonTest, PressReleaseAndClickHooksRunInThatOrder) {
  std::vector<std::string> order;
  // The "?" would appear if a hook ran before the state had changed: pressed() must already be
  // true in onPressed and already false in onReleased.
  Connection a = button->onPressed.Attach([&] { order.push_back(button->pressed() ? "pressed" : "?"); });
  Connection b = button->onReleased.Attach([&] { order.push_back(button->pressed() ? "?" : "released"); });
  Connection c = button->onClick.Attach([&] { order.push_back("click"); });
  ASSERT_TRUE(PressControl(*buttonObject));
  EXPECT_EQ(order, (std::vector<std::string>{"pressed", "released", "click"}));
  EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonTest, TheReferenceCanPickTheComponentAndCallsCanShowObjects) {
  OtherRecorder& other = recorder->gameObject().AddComponent<OtherRecorder>();
  GameObject& panel = world.CreateObject("Panel");
  panel.SetActive(false);
  // Both recorders sit on one object and both offer Ping, so only the "component" key can tell
  // them apart. The second call names no component and acts on the panel object itself.
  Bind(*button, R"({"onClick": [
      {"target": {"ref": "Receiver", "component": "UiTestOtherRecorder"}, "call": "Ping"},
      {"target": {"ref": "Panel"}, "call": "SetActive", "arg": true}]})");
  ASSERT_TRUE(PressControl(*buttonObject));
  EXPECT_TRUE(recorder->calls.empty());  // the first recorder, but not the named type
  EXPECT_EQ(other.calls, (std::vector<std::string>{"Ping"}));
  EXPECT_TRUE(panel.activeSelf());
}

TEST_F(ButtonTest, AFailingCallIsSkippedAndTheRestStillRun) {
  GameObject& doomed = world.CreateObject("Doomed");
  doomed.AddComponent<Recorder>();
  // Three calls that cannot run come before a good one: an argument of the wrong type, a missing
  // argument and a target that is gone by then. Only the last leaves a record, which shows that a
  // failure does not end the list.
  Bind(*button, R"({"onClick": [
      {"target": {"ref": "Receiver"}, "call": "Take", "arg": "three"},
      {"target": {"ref": "Receiver"}, "call": "Take"},
      {"target": {"ref": "Doomed"}, "call": "Ping"},
      {"target": {"ref": "Receiver"}, "call": "Ping"}]})");
  // Destroyed after Bind on purpose, since binding to an object that does not exist would throw.
  world.DestroyImmediate(doomed);
  ASSERT_TRUE(PressControl(*buttonObject));
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(ButtonTest, BadCallListsAreContentErrorsNamingTheFieldAndTheKey) {
  // The message is a fragment to look for in the error text, so the wording around it may change.
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"onClick": [{"target": {"ref": "Receiver"}}]})", "\"call\" is missing"},
      {R"({"onClick": [{"target": {"ref": "Receiver"}, "call": "Fly"}]})",
       "no component type has an operation 'Fly'"},
      {R"({"onClick": [{"call": "Ping"}]})", "\"target\" is missing"},
      {R"({"onClick": [{"target": {"ref": "Nobody"}, "call": "Ping"}]})", "\"target\": no object 'Nobody'"},
      {R"({"onClick": [{"target": {"ref": "Receiver", "component": "Nope"}, "call": "Ping"}]})",
       "unknown component type 'Nope'"},
      {R"({"onClick": [{"target": {"ref": "Receiver", "component": "Button"}, "call": "Ping"}]})",
       "Button has no operation 'Ping'"},
      {R"({"onClick": [{"target": {"ref": "Receiver"}, "call": "Ping", "when": 1}]})",
       "unknown key \"when\""},
      {R"({"onClick": [{"target": {"ref": "Receiver"}, "call": "Ping"}, 7]})", "item 1"},
      {R"({"onClick": {"target": {"ref": "Receiver"}, "call": "Ping"}})", "a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Bind(*button, c.json);
      // Reached only if Bind did not throw. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.field(), "onClick");
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
    }
  }
}

TEST_F(ButtonTest, PressControlRefusesControlsThatAreNotShownOrNotInteractable) {
  Bind(*button, R"({"onClick": [{"target": {"ref": "Receiver"}, "call": "Ping"}]})");
  GameObject& loose = world.CreateObject("Loose");  // a button outside any canvas is never drawn
  // With the same bound Ping as the real button, a press that slipped through here would show up
  // in the recorder.
  loose.AddComponent<Button>().onClick.calls = button->onClick.calls;
  GameObject& plain = MakeRect(*canvas, "Plain", {0, 0}, {10, 10});  // no control at all
  // Null until the group case runs its change. The lambdas capture the pointer by reference, so
  // its undo sees the component that was added.
  CanvasGroup* group = nullptr;

  struct Case {
    const char* name;
    std::function<void()> change, undo;
    GameObject* pressed;
  };
  Canvas& canvasComponent = *canvas->GetComponent<Canvas>();
  const Case cases[] = {
      {"button inactive", [&] { buttonObject->SetActive(false); }, [&] { buttonObject->SetActive(true); },
       buttonObject},
      {"canvas inactive", [&] { canvas->SetActive(false); }, [&] { canvas->SetActive(true); }, buttonObject},
      {"canvas disabled", [&] { canvasComponent.SetEnabled(false); },
       [&] { canvasComponent.SetEnabled(true); }, buttonObject},
      {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; },
       buttonObject},
      {"button disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); },
       buttonObject},
      {"group refuses interaction",
       [&] {
         group = &canvas->AddComponent<CanvasGroup>();
         group->interactable = false;
       },
       [&] { group->SetEnabled(false); }, buttonObject},
      {"outside any canvas", [] {}, [] {}, &loose},
      {"no control", [] {}, [] {}, &plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_FALSE(PressControl(*c.pressed));
    // Each case has to leave the button pressable again, or the next refusal could come from the
    // previous change.
    c.undo();
  }
  EXPECT_TRUE(recorder->calls.empty());
  // This press must succeed: it shows that the undo steps worked and that the refusals came from
  // the changes alone.
  EXPECT_TRUE(PressControl(*buttonObject));
  EXPECT_EQ(recorder->calls.size(), 1u);
}

}  // namespace
}  // namespace engine::ui_test
