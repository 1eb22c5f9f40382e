// Every button the player presses in the shipped screens clicks and gives under the finger: it carries
// a ButtonSound, and a ButtonPressAnimHandler and ButtonPressLook beside an animator whose controller
// has the "pressed" flag. Two controls do neither: the fire control (the tap-to-shoot overlay, which
// calls "TapToShoot") has the shot's own sound and covers the screen, and the debug panels' hidden
// corners (which count ten quick taps through "Tap") must not give themselves away.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

bool IsSilentControl(const nlohmann::json& button) {
  // The fire control fires on the press.
  for (const char* event : {"onClick", "onPressed"}) {
    for (const auto& call : button.value(event, nlohmann::json::array())) {
      const std::string name = call.value("call", "");
      if (name == "TapToShoot" || name == "Tap") return true;
    }
  }
  return false;
}

using Check = std::function<bool(const nlohmann::json& components)>;

bool Has(const nlohmann::json& components, const char* type) {
  for (const auto& c : components)
    if (c.is_object() && c.value("type", "") == type) return true;
  return false;
}

// The paths of the buttons (the silent controls aside) whose components fail `check`.
void CollectButtons(const nlohmann::json& node, const std::string& path, const Check& check,
                    std::vector<std::string>& out) {
  if (node.is_object()) {
    const std::string here = path + "/" + node.value("name", node.value("template", std::string("?")));
    if (node.contains("components") && node["components"].is_array()) {
      bool button = false;
      for (const auto& c : node["components"]) {
        if (c.is_object() && c.value("type", "") == "Button" && !IsSilentControl(c)) button = true;
      }
      if (button && !check(node["components"])) out.push_back(here);
    }
    for (const auto& [key, value] : node.items()) {
      if (key == "children" || key == "objects") CollectButtons(value, here, check, out);
    }
  } else if (node.is_array()) {
    for (const auto& item : node) CollectButtons(item, path, check, out);
  }
}

const std::filesystem::path& Content() {
  static const std::filesystem::path content = std::filesystem::path(TORVEX_SOURCE_DIR) / "content";
  return content;
}

// Every shipped template and scene's buttons that fail `check`; `files` counts the files read.
std::vector<std::string> ButtonsFailing(const Check& check, int& files) {
  std::vector<std::string> failing;
  files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Content())) {
    const auto relative = std::filesystem::relative(entry.path(), Content()).string();
    if (entry.path().extension() != ".json") continue;
    if (relative.rfind("templates", 0) != 0 && relative.rfind("scenes", 0) != 0) continue;
    std::ifstream in(entry.path());
    CollectButtons(nlohmann::json::parse(in), relative, check, failing);
    ++files;
  }
  return failing;
}

TEST(ShippedButtons, EveryButtonClicks) {
  int files = 0;
  const auto silent = ButtonsFailing([](const nlohmann::json& c) { return Has(c, "ButtonSound"); }, files);
  EXPECT_GT(files, 10);
  EXPECT_TRUE(silent.empty()) << "buttons without a ButtonSound: " << nlohmann::json(silent).dump();
}

// The animator's controller (a content path) declares the flag the handler sets.
bool DeclaresPressed(const nlohmann::json& components) {
  for (const auto& c : components) {
    if (!c.is_object() || c.value("type", "") != "Animator") continue;
    const auto controller = c.value("controller", nlohmann::json::object());
    std::ifstream in(Content() / controller.value("controller", std::string()));
    if (!in) return false;
    const auto parameters = nlohmann::json::parse(in).value("parameters", nlohmann::json::object());
    return parameters.contains("pressed") && parameters["pressed"] == false;
  }
  return false;
}

TEST(ShippedButtons, EveryButtonGivesUnderTheFinger) {
  int files = 0;
  const auto still = ButtonsFailing(
      [](const nlohmann::json& c) {
        return Has(c, "ButtonPressAnimHandler") && Has(c, "ButtonPressLook") && DeclaresPressed(c);
      },
      files);
  EXPECT_GT(files, 10);
  EXPECT_TRUE(still.empty()) << "buttons without the press animation: " << nlohmann::json(still).dump();
}

}  // namespace
