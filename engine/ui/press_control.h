#pragma once
// Pressing a control by its object, as the headless runner's {"press": "Object/Path"} step does: a
// finger's full tap (press, release, click) on the object's control — its Button if it has one, else
// its first Slider or Scrollbar. Only a control that is shown (see IsShown in hit_test.h) and
// interactable is pressed; returns whether it was. Whether something else covers it on screen is
// not checked: content without exact layout must still be playable step by step.
namespace engine {

class GameObject;

bool PressControl(GameObject& control);

}  // namespace engine
