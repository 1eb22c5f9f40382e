#pragma once
// A line or block of text. `inspect` of a field that refers to a Text reads its string.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// Where the text sits in its rectangle (numbered as level designers know them).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 36;  // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;

  nlohmann::json InspectValue() const override;
  static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace engine
