/*
 * Runs a program and a private X server as child processes and works the program's window from
 * outside. VirtualDisplay starts its server through Child and then opens the Display that the
 * window functions take, so its ready() has to hold before any of them is called. Failures come
 * back as values: a pid of -1, a null display, an empty optional or an empty capture. waitFor is
 * the polling loop beneath waitExit.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace pellora::e2e {

// The condition is tested before the clock, so it runs at least once even with a limit of zero. A
// wait can overrun the limit by one sleep plus the time ready() takes.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// emplace leaves existing keys alone, so a test's own values win if they are in the map before
// this call.
void addTestSettings(std::map<std::string, std::string>& env) {
  env.emplace("PELLORA_AUTOMATION", "1");
  env.emplace("PELLORA_SERVICE_URL", "https://127.0.0.1:1");
  env.emplace("PELLORA_SITE_URL", "https://127.0.0.1:1");
  // Child hands over the map alone, not this process's environment, so these have to be copied in.
  // Unset ones stay absent.
  for (const char* keep : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES"}) {
    if (const char* value = std::getenv(keep)) env.emplace(keep, value);
  }
}

std::vector<std::string> programCommand(const std::string& program) {
  std::vector<std::string> command;
  // A variable set to the empty string counts as unset, here and for the program below. With the
  // emulator set to "wine" and no other program, the result is {"wine", program}.
  if (const char* emulator = std::getenv("PELLORA_E2E_EMULATOR"); emulator && *emulator)
    command.emplace_back(emulator);
  const char* other = std::getenv("PELLORA_E2E_PROGRAM");
  command.emplace_back(other && *other ? other : program);
  return command;
}

// argv needs at least one entry, since args[0] names the program to start.
Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             bool captureOutput) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // All pairs are built before any pointer into them is taken, because a growing vector moves its
  // strings.
  std::vector<std::string> pairs;
  for (const auto& [k, v] : env)
    pairs.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& p : pairs)
    envp.push_back(p.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  // If no pipe can be made, both ends stay -1: the child still starts, and outputText returns an
  // empty string.
  if (captureOutput && ::pipe(pipeFds) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end open, the read loop in outputText would never reach end
  // of file.
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  outputFd_ = pipeFds[0];
}

Child::~Child() {
  // A child already waited for is not signalled, since its pid may by now belong to another
  // process.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (outputFd_ >= 0) ::close(outputFd_);
}

// A process can be reaped once, so the status is kept in status_ and later calls return it. It is
// not the exit code: on Linux, exit code 3 arrives as 768 and needs WEXITSTATUS.
std::optional<int> Child::waitExit(std::chrono::milliseconds limit) {
  if (status_ || pid_ <= 0) return status_;
  waitFor(
      [this] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_.has_value();
      },
      limit);
  return status_;
}

// Gives -1 when the child never started.
int Child::wait() {
  if (!status_ && pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
  }
  return status_.value_or(-1);
}

// Reads until the write ends are closed, which drains the pipe, so a second call returns nothing.
std::string Child::outputText() {
  std::string text;
  if (outputFd_ < 0) return text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(outputFd_, buffer, sizeof buffer)) > 0;)
    text.append(buffer, n);
  return text;
}

// Each failure on the way leaves display_ null, which ready() reports.
VirtualDisplay::VirtualDisplay(int width, int height) {
  // Xvfb picks a free display number and writes it on the pipe once it accepts clients.
  int fds[2];
  // Plain pipe() descriptors survive exec, so the server can be given the write end by its number.
  if (::pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                               "-nolisten", "tcp"},
      std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin:/usr/local/bin"}});
  ::close(fds[1]);
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  // The 30 seconds apply to each byte, not to the whole number. "99" and a newline give the name
  // ":99"; a server that exits early closes the pipe and ends the loop.
  while (::poll(&wait, 1, 30'000) > 0) {
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
}

VirtualDisplay::~VirtualDisplay() {
  // The connection is closed while the server still runs, because Xlib ends the process on a lost
  // connection. A server that outlasts SIGTERM by five seconds is killed by Child's destructor.
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ && server_->pid() > 0) ::kill(server_->pid(), SIGTERM);
  if (server_) server_->waitExit(5s);
}

namespace {

std::string titleOf(Display* x, Window window) {
  const Atom netName = XInternAtom(x, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length counts 32-bit units, so up to 4096 bytes are read. A property of another type
  // yields a count of 0, which leads to the WM_NAME fallback below.
  if (XGetWindowProperty(x, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(x, window, &name) != 0 && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
  }
  return title;
}

}  // namespace

std::optional<Window> findWindow(Display* x, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::optional<Window> found;
  // Looks at direct children of the root, so a window that a window manager has put inside a frame
  // is not found. The list runs from bottom to top: of two equal titles, the lower window wins.
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(x, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable && titleOf(x, children[i]) == title) {
        found = children[i];
      }
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

Geometry geometryOf(Display* x, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(x, window, &attributes);
  Window child = 0;
  int rootX = 0, rootY = 0;
  // The position in attributes is relative to the parent, so the window's own origin is translated
  // to the root instead.
  XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
  return {rootX, rootY, attributes.width, attributes.height};
}

void requestClose(Display* x, Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. The call does
  // not wait for the program to react; waitExit can.
  XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
}

Capture capture(Display* x, Window window) {
  XWindowAttributes attributes;
  Capture shot;
  if (XGetWindowAttributes(x, window, &attributes) == 0) return shot;
  // XGetImage needs the window to be viewable and wholly on the screen.
  XImage* image =
      XGetImage(x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  // The size is set once the image exists, so a failed capture has zero size as well as no pixels.
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.reserve(static_cast<std::size_t>(shot.width) * shot.height);
  // Rows form the outer loop to match Capture::at: in a 640-wide capture, at(3, 2) reads index
  // 1283. The mask drops bits above the 24 colour bits.
  for (int yy = 0; yy < shot.height; ++yy) {
    for (int xx = 0; xx < shot.width; ++xx)
      shot.pixels.push_back(XGetPixel(image, xx, yy) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return shot;
}

std::optional<std::pair<long, long>> iconSize(Display* x, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::pair<long, long>> size;
  // Each image in the property starts with its width and height, so two items are enough.
  if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 2, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr && count == 2) {
    // Xlib returns format 32 data as an array of long, even where long has 64 bits, so a 32-bit
    // type would misread the height.
    const auto* values = reinterpret_cast<const long*>(data);
    size = std::pair(values[0], values[1]);
  }
  if (data != nullptr) XFree(data);
  return size;
}

}  // namespace pellora::e2e
