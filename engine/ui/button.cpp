/*
 * Registers the click event under the name onClick for reflection.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }

}  // namespace engine
