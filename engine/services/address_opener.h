#pragma once
// Opening an address in the player's browser or store app. Only web pages (http, https) and store
// pages (market://, itms-apps://) are opened; anything else (javascript:, file:, intents, an empty
// text...) is refused with a log line, so a bad link can never run code or read local files.
// Headless (the default) records a trace line of kind "url" with {"address"}; desktop mode records
// it too and starts the desktop's opener with the address as its one argument, without a shell.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/service_settings.h"

namespace engine::services {

// Whether OpenAddress would accept `address`.
bool IsOpenableAddress(std::string_view address);

class AddressOpener {
 public:
  explicit AddressOpener(AddressMode mode = AddressMode::kHeadless, std::string desktopCommand = "xdg-open");
  AddressOpener(const AddressOpener&) = delete;
  AddressOpener& operator=(const AddressOpener&) = delete;
  ~AddressOpener();

  // True when the address was accepted (and, in desktop mode, the opener started).
  bool OpenAddress(std::string_view address);
  // Collects desktop openers that have finished; the frame loop calls it once per frame.
  void Pump();

  AddressMode Mode() const { return mode_; }
  const std::vector<std::string>& Opened() const { return opened_; }
  std::size_t RunningOpeners() const { return children_.size(); }

 private:
  bool Launch(const std::string& address);

  AddressMode mode_;
  std::string desktopCommand_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace engine::services
