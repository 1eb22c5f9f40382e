#include "tests/app/desktop/test_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/desktop/gl_context.h"

namespace app::desktop::testing {
namespace {

struct PrivateServer {
  pid_t pid = 0;
  ~PrivateServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

PrivateServer& Server() {
  static PrivateServer server;
  return server;
}

std::string FindXvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / "Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Starts Xvfb on a free display it chooses itself (-displayfd) and points DISPLAY at it.
bool StartXvfb(std::string& why) {
  const std::string xvfb = FindXvfb();
  if (xvfb.empty()) {
    why = "Xvfb is not installed (scripts/bootstrap installs it)";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why = "no pipe for Xvfb";
    return false;
  }
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {xvfb, "-displayfd",   fd,          "-screen",
                                   "0",  "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The server goes when the test program goes, even if it crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    why = "Xvfb could not be started";
    return false;
  }
  Server().pid = pid;
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    why = "Xvfb did not start";
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

}  // namespace

bool EnsureDisplay(std::string& why) {
  static int state = 0;  // 0 unknown, 1 available, 2 not
  static std::string reason;
  if (state == 0) {
    const char* display = std::getenv("DISPLAY");
    bool ok = display != nullptr && *display != '\0' && DisplayAvailable();
    if (!ok && StartXvfb(reason)) {
      ok = DisplayAvailable();
      if (!ok) reason = "no OpenGL 3.3 on Xvfb (is Mesa installed?)";
    }
    state = ok ? 1 : 2;
  }
  why = reason;
  return state == 1;
}

}  // namespace app::desktop::testing

// Under AddressSanitizer: the system's GL driver and D-Bus keep allocations until the process ends
// (some from modules already unloaded, which no suppression can name), so leak checking is off for
// the programs that open a window. Every other sanitizer check stays on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
