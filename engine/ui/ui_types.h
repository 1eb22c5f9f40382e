#pragma once
// Registers every UI component with the type registry under the names content uses: Canvas,
// CanvasGroup, RectTransform, Graphic, Text, Image, Selectable, Button, Slider, Scrollbar, ScrollRect;
// and the loader of {"sprite": PATH} pictures with the scene layer.
// Call once at start-up, before any UI component is created. Calling again does nothing.
namespace engine {

void RegisterUiTypes();

}  // namespace engine
