/*
 * Registers the fields of the drawable UI components by name, and supplies the value that
 * inspecting a Text or an Image reads: the string for one, the fill amount for the other.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_reflect.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  ui_detail::ReflectEnabled(t);
}

nlohmann::json Text::InspectValue() const { return text; }

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

nlohmann::json Image::InspectValue() const { return fillAmount_; }

void Image::Reflect(TypeBuilder<Image>& t) {
  // fillAmount is written through its setter, so a value of 1.5 is stored as 1.
  t.Field("sprite", &Image::sprite)
      .Field("filled", &Image::filled)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Accessor(
          "fillAmount", [](const Image& i) { return i.fillAmount(); },
          [](Image& i, float amount) { i.SetFillAmount(amount); });
}

}  // namespace engine
