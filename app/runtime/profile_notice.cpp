#include "app/runtime/profile_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {
namespace {
constexpr int kOnTopOfEveryScreen = 1000;
constexpr float kLineHeight = 90;
}  // namespace

void ShowProfileNotices(engine::World& world, const ProfileStatus& status) {
  if (status.notices.empty()) return;
  engine::GameObject& root = world.CreateObject("ProfileNotice", nullptr);
  root.AddComponent<engine::Canvas>().sortingOrder = kOnTopOfEveryScreen;
  for (std::size_t i = 0; i < status.notices.size(); ++i) {
    engine::GameObject& line = world.CreateObject("Notice" + std::to_string(i + 1), &root);
    auto& rect = line.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -40 - kLineHeight * static_cast<float>(i)};
    rect.sizeDelta = {-60, kLineHeight - 10};
    auto& text = line.AddComponent<engine::Text>();
    text.text = status.notices[i];
    text.fontSize = 34;
    text.color = {1.0f, 0.85f, 0.3f, 1.0f};
    text.raycastTarget = false;
  }
  world.KeepAcrossLoads(root);
  world.Destroy(root, kProfileNoticeSeconds);
}

}  // namespace app
