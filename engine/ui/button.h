#pragma once
// A push button: a click runs onClick (content calls, then code handlers).
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  static void Reflect(TypeBuilder<Button>& t);

 protected:
  void OnClick() override { onClick.Invoke(); }
};

}  // namespace engine
