// Helpers of the window tests: a virtual X server of the test's own, the program started as
// a child process, and the X calls that find, measure, resize and close its window.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pellora::e2e {

using namespace std::chrono_literals;

// Polls `ready` every 20 ms until it holds or `limit` passes; whether it held.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit);

// Settings every test start of the program gets unless it says otherwise: the program is
// driven by automation (no usage ping), and its web service and site are a closed port on
// loopback, so no test ever reaches the maker's real servers.
void addTestSettings(std::map<std::string, std::string>& env);

// The command that starts the program under test: `program` (the Linux build's), or the one
// PELLORA_E2E_PROGRAM names, behind PELLORA_E2E_EMULATOR when that is set (the Windows build's
// pellora.exe under wine). addTestSettings passes wine's own settings on to it.
std::vector<std::string> programCommand(const std::string& program);

// A child process started with exactly the given environment.
class Child {
 public:
  // `captureOutput`: keep what the child writes on standard output and standard error (see
  // outputText).
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        bool captureOutput = false);
  ~Child();  // ends the child if it still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  [[nodiscard]] pid_t pid() const { return pid_; }
  // The raw wait status once it ended within `limit`; none while it still runs.
  std::optional<int> waitExit(std::chrono::milliseconds limit);
  // Blocks until the child ends; its raw wait status.
  int wait();
  [[nodiscard]] std::string outputText();  // after it ended

 private:
  pid_t pid_ = -1;
  int outputFd_ = -1;
  std::optional<int> status_;
};

// Xvfb on a free display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  [[nodiscard]] bool ready() const { return display_ != nullptr; }
  [[nodiscard]] const std::string& name() const { return name_; }  // ":N"
  [[nodiscard]] Display* x() const { return display_; }
  [[nodiscard]] pid_t serverPid() const { return server_ ? server_->pid() : -1; }

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
  Display* display_ = nullptr;
};

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;  // position on the root window
};

// The mapped top-level window titled exactly `title`; none when there is none.
std::optional<Window> findWindow(Display* x, const std::string& title);
Geometry geometryOf(Display* x, Window window);
// Asks the window to close the way a window manager does (WM_DELETE_WINDOW).
void requestClose(Display* x, Window window);
// The window's pixels as 0xRRGGBB, row by row; empty when they cannot be read.
struct Capture {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
  [[nodiscard]] unsigned long at(int x, int y) const { return pixels[y * width + x]; }
};
Capture capture(Display* x, Window window);
// The window's _NET_WM_ICON as width and height of its first image; none when unset.
std::optional<std::pair<long, long>> iconSize(Display* x, Window window);

}  // namespace pellora::e2e
