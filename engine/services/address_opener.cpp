/*
 * Filters addresses by length, characters and scheme, remembers the accepted ones and, in desktop
 * mode, starts a child process for each. OpenAddress checks, traces and stores the address before
 * Launch spawns the opener and adds its process id to children_. Pump must keep being called
 * afterwards, or finished children remain as zombies.
 */
#include "engine/services/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/trace.h"

extern char** environ;

namespace engine::services {
namespace {
constexpr std::size_t kMaxAddressLength = 2048;

// The schemes we open; each is followed by "://" and a host or store path.
constexpr std::array<std::string_view, 4> kAllowedSchemes{"http", "https", "market", "itms-apps"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string SchemeOf(std::string_view address) {
  std::string scheme;
  for (char c : address) {
    if (c == ':') return scheme;
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '+' || c == '-' || c == '.';
    if (!allowed || scheme.size() >= 32) return {};
    scheme += Lower(c);
  }
  return {};
}

bool HasUnsafeCharacters(std::string_view address) {
  return std::any_of(address.begin(), address.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // the cast lets UTF-8 text through.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}
}  // namespace

bool IsOpenableAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressLength || HasUnsafeCharacters(address)) return false;
  const std::string scheme = SchemeOf(address);
  if (std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) == kAllowedSchemes.end())
    return false;
  const std::string_view rest = address.substr(scheme.size());
  return rest.size() > 3 && rest.substr(0, 3) == "://" && rest[3] != '/';
}

AddressOpener::AddressOpener(AddressMode mode, std::string desktopCommand)
    : mode_(mode), desktopCommand_(std::move(desktopCommand)) {}

// Collects what has finished without waiting; openers still running are left to run.
AddressOpener::~AddressOpener() { Pump(); }

bool AddressOpener::OpenAddress(std::string_view address) {
  if (!IsOpenableAddress(address)) {
    const std::string scheme = SchemeOf(address);
    if (address.empty()) {
      log::Warning("Address refused: it is empty");
    } else if (scheme.empty()) {
      log::Warning("Address refused: it is not a web or store page address");
    } else {
      log::Warning("Address refused: \"" + scheme + ":\" addresses are not opened");
    }
    return false;
  }
  const std::string text(address);
  if (trace::Enabled()) trace::Emit("url", {{"address", text}});
  // Stored before the launch, so Opened() also lists addresses whose opener failed to start.
  opened_.push_back(text);
  if (mode_ == AddressMode::kDesktop) return Launch(text);
  return true;
}

bool AddressOpener::Launch(const std::string& address) {
  // Arguments straight to the program: no shell ever reads the address.
  std::string program = desktopCommand_;
  std::string argument = address;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself. Zero means the child was started, not that it
  // managed to open the address.
  if (error != 0) {
    log::Warning("The address could not be opened: the desktop opener did not start");
    return false;
  }
  children_.push_back(child);
  return true;
}

void AddressOpener::Pump() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    const pid_t result = waitpid(child, &status, WNOHANG);
    // waitpid gives 0 for a child still running, which is kept. One that cannot be waited for is
    // dropped, or it would stay listed.
    return result == child || result < 0;
  });
}

}  // namespace engine::services
