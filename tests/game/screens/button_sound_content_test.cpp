// Every button the player presses in the shipped screens clicks: it carries a ButtonSound. The
// fire control (the tap-to-shoot overlay, which calls "TapToShoot") has the shot's own sound.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

bool IsFireControl(const nlohmann::json& button) {
  // It fires on the press.
  for (const char* event : {"onClick", "onPressed"}) {
    for (const auto& call : button.value(event, nlohmann::json::array()))
      if (call.value("call", "") == "TapToShoot") return true;
  }
  return false;
}

void CollectSilentButtons(const nlohmann::json& node, const std::string& path,
                          std::vector<std::string>& out) {
  if (node.is_object()) {
    const std::string here = path + "/" + node.value("name", node.value("template", std::string("?")));
    if (node.contains("components") && node["components"].is_array()) {
      bool button = false, sound = false;
      for (const auto& c : node["components"]) {
        if (!c.is_object()) continue;
        if (c.value("type", "") == "Button" && !IsFireControl(c)) button = true;
        if (c.value("type", "") == "ButtonSound") sound = true;
      }
      if (button && !sound) out.push_back(here);
    }
    for (const auto& [key, value] : node.items()) {
      if (key == "children" || key == "objects") CollectSilentButtons(value, here, out);
    }
  } else if (node.is_array()) {
    for (const auto& item : node) CollectSilentButtons(item, path, out);
  }
}

TEST(ShippedButtons, EveryButtonClicks) {
  const std::filesystem::path content = std::filesystem::path(TORVEX_SOURCE_DIR) / "content";
  std::vector<std::string> silent;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    const auto relative = std::filesystem::relative(entry.path(), content).string();
    if (entry.path().extension() != ".json") continue;
    if (relative.rfind("templates", 0) != 0 && relative.rfind("scenes", 0) != 0) continue;
    std::ifstream in(entry.path());
    CollectSilentButtons(nlohmann::json::parse(in), relative, silent);
    ++files;
  }
  EXPECT_GT(files, 10);
  EXPECT_TRUE(silent.empty()) << "buttons without a ButtonSound: " << nlohmann::json(silent).dump();
}

}  // namespace
