#pragma once
// Something drawn in a UI rectangle. A graphic with `raycastTarget` catches the finger: a touch on it
// goes to the nearest control above it (a button's label presses the button) and stops there, so
// nothing below is touched. A bare Graphic draws a plain coloured rectangle; with a clear colour it is
// an invisible touch blocker.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  static void Reflect(TypeBuilder<Graphic>& t);
};

}  // namespace engine
