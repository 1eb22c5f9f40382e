/*
 * Checks how a slider limits and rounds its value, when it tells listeners, and how a finger moves
 * it. Values arrive from three sides, through setters, through bound JSON and through the pointer,
 * and must end up inside the range by the same rules. A recorder component on another object logs
 * the calls that content binds to value changes.
 */
#include "engine/ui/slider.h"

#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& receiver = world.CreateObject("Receiver");
    recorder = &receiver.AddComponent<Recorder>();
    GameObject& canvas = MakeCanvas("Canvas");
    sliderObject = &MakeRect(canvas, "Slider", {100, 100}, {800, 50});
    slider = &sliderObject->AddComponent<Slider>();
  }
  Recorder* recorder = nullptr;
  GameObject* sliderObject = nullptr;
  Slider* slider = nullptr;
};

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndRoundedForWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.3f, 0.3f},   {0, 1, false, 1.7f, 1}, {0, 1, false, -2, 0},
      {0, 1, true, 0.4f, 0},       {0, 1, true, 0.6f, 1},  {0, 1, true, 7, 1},
      {-5, 5, true, -2.7f, -3},    {10, 20, false, 0, 10}, {0.5f, 2.5f, true, 2.4f, 2},
      {0.5f, 2.5f, true, 0.6f, 1},
  };
  // One slider serves all the cases and keeps its last range. Going from -5..5 to 10..20, the
  // minimum is for a moment above the old maximum, and the value must still come out right once
  // both are set.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.set);
    slider->SetWholeNumbers(c.whole);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
}

TEST_F(SliderTest, ValueChangedRunsOnlyOnARealChangeAndPassesTheValueToCalls) {
  Bind(*slider, R"({"wholeNumbers": true, "onValueChanged": [
      {"target": {"ref": "Receiver"}, "call": "TakeValue"},
      {"target": {"ref": "Receiver"}, "call": "Take", "arg": 9},
      {"target": {"ref": "Receiver"}, "call": "Ping"}]})");
  std::vector<float> seen;
  Connection c = slider->onValueChanged.Attach([&](float v) { seen.push_back(v); });

  slider->SetValue(1);
  slider->SetValue(0.9f);  // rounds to 1 again: no change
  slider->SetValueWithoutNotify(0);
  slider->SetValue(0);  // already 0
  // The silent 0 leaves nothing for the next SetValue(0) to change, so the list holds just the
  // first 1.
  EXPECT_EQ(seen, (std::vector<float>{1}));
  // TakeValue gets the slider's value, Take the fixed argument from the content, and Ping nothing;
  // they run in the order listed.
  EXPECT_EQ(recorder->calls,
            (std::vector<std::string>{"TakeValue " + std::to_string(1.0f), "Take 9", "Ping"}));
}

TEST_F(SliderTest, ContentFieldsMayComeInAnyOrderAndAShrunkRangeMovesTheValue) {
  Bind(*slider, R"({"value": 5, "maxValue": 3, "wholeNumbers": true})");
  // The value comes before its maximum in the JSON. Clamped as soon as it was read, 5 would have
  // been cut to the default maximum of 1, so the limits apply after all the fields are in.
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_EQ(InspectComponent(*slider, "value"), 3.0f);
  Bind(*slider, R"({"value": 2.6})");
  // The second binding names just the value; the maximum of 3 and the rounding stay from the
  // first.
  EXPECT_FLOAT_EQ(slider->value(), 3);

  std::vector<float> seen;
  Connection c = slider->onValueChanged.Attach([&](float v) { seen.push_back(v); });
  slider->SetMaxValue(2);
  // Lowering the maximum below the current 3 moves the value to 2, and listeners hear of it like
  // any other change.
  EXPECT_EQ(seen, (std::vector<float>{2}));
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(SliderTest, TheFingerSetsTheValueAlongTheSlider) {
  AddPointer();
  Frame();
  Down({100 + 800 * 0.25f, 120});  // a press jumps to the finger
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  MoveTo({100 + 800 * 0.75f + 4, 110});  // follows while held, with no drag threshold
  // The finger is 604 pixels along a slider 800 wide: 604 / 800 = 0.755.
  EXPECT_NEAR(slider->value(), 0.755f, 1e-5);
  MoveTo({2000, 110});  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->value(), 1);
  Up({2000, 110});
  MoveTo({100, 110});  // released: no longer follows
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

}  // namespace
}  // namespace engine::ui_test
