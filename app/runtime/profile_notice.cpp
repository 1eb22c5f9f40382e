/*
 * Builds one root object with a canvas and, under it, a band with a line of text for each notice.
 * Staying across scene loads and being destroyed after a set time are both asked for on the root
 * alone, so anything added to the notice belongs under it.
 */
#include "app/runtime/profile_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {
namespace {
constexpr int kOnTopOfEveryScreen = 1000;
constexpr float kLineHeight = 100;
constexpr float kTop = 480;  // reference pixels from the top: below the level's header
}  // namespace

void ShowProfileNotices(engine::World& world, const ProfileStatus& status) {
  if (status.notices.empty()) return;
  engine::GameObject& root = world.CreateObject("ProfileNotice", nullptr);
  root.AddComponent<engine::Canvas>().sortingOrder = kOnTopOfEveryScreen;
  for (std::size_t i = 0; i < status.notices.size(); ++i) {
    // A dark band across the screen, below the level's header, with the line on it.
    engine::GameObject& band = world.CreateObject("Notice" + std::to_string(i + 1), &root);
    auto& rect = band.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    // Anchor and pivot sit on the top edge, so negative y moves down: the first band starts at
    // -480, the second at -580.
    rect.anchoredPosition = {0, -kTop - kLineHeight * static_cast<float>(i)};
    // Zero width adds nothing to the stretched anchors, so the band is as wide as its parent; a
    // height of 92 in a step of 100 leaves a gap of 8.
    rect.sizeDelta = {0, kLineHeight - 8};
    auto& background = band.AddComponent<engine::Image>();
    background.color = {0.05f, 0.05f, 0.08f, 0.85f};
    background.raycastTarget = false;

    engine::GameObject& line = world.CreateObject("Text", &band);
    auto& textRect = line.AddComponent<engine::RectTransform>();
    textRect.anchorMin = {0, 0};
    textRect.anchorMax = {1, 1};
    textRect.sizeDelta = {-60, 0};
    auto& text = line.AddComponent<engine::Text>();
    text.text = status.notices[i];
    text.fontSize = 38;
    text.color = {1.0f, 0.85f, 0.3f, 1.0f};
    text.raycastTarget = false;
  }
  world.KeepAcrossLoads(root);
  world.Destroy(root, kProfileNoticeSeconds);
}

}  // namespace app
