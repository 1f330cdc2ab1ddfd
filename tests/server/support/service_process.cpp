/*
 * Runs the service as a child process whose two output streams come back through pipes, each
 * drained by its own thread so the child does not stall on a full pipe. start() leaves the child
 * running once its port is known, while run() waits for its end; both go through spawn().
 * `running_` turns false once the child is reaped, and from then on no signal may go to its pid,
 * which the system can give to another process.
 */
#include "service_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>

namespace pellora::service::testing {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kListening = "listening on https://";

pid_t spawn(const std::vector<std::string>& args, int& outFd, int& errFd) {
  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return -1;
  const std::string program = serviceProgram();
  // Built before fork(): other threads may hold the allocator's lock at that moment, and the child
  // could then hang on its first allocation.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The copies made by dup2 lose the close-on-exec flag, so the program keeps these two while
    // the original pipe ends vanish at exec.
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // A test runner may have blocked these; the service must see them as a real one would.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit leaves the parent's buffered output and exit handlers
    // alone.
    _exit(127);
  }
  // With a write end still open here, the readers would never see the end of the pipe and join()
  // would hang.
  close(out[1]);
  close(err[1]);
  outFd = out[0];
  errFd = err[0];
  return pid;
}

}  // namespace

std::string serviceProgram() {
  return PELLORA_SERVICE_PROGRAM;
}

PipeReader::PipeReader(int fd) : fd_(fd) {
  thread_ = std::thread([this] {
    char buffer[4096];
    while (true) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      // Locked only after read() returns, so text() and waitFor() are not held up while the child
      // is silent.
      std::lock_guard lock(mutex_);
      if (got <= 0) {
        closed_ = true;
        return;
      }
      text_.append(buffer, static_cast<std::size_t>(got));
    }
  });
}

PipeReader::~PipeReader() {
  // Ends only when the pipe closes, so the child must be gone first. Closing `fd_` earlier would
  // pull it from under the reading thread.
  join();
  close(fd_);
}

void PipeReader::join() {
  if (thread_.joinable()) thread_.join();
}

std::string PipeReader::text() {
  std::lock_guard lock(mutex_);
  return text_;
}

bool PipeReader::waitFor(const std::string& needle, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    {
      std::lock_guard lock(mutex_);
      // The text is searched before `closed_` is looked at, so a needle in the last output still
      // counts.
      if (text_.find(needle) != std::string::npos) return true;
      if (closed_) return false;
    }
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

ServiceProcess::ServiceProcess(pid_t pid, int outFd, int errFd)
    : pid_(pid),
      out_(std::make_unique<PipeReader>(outFd)),
      err_(std::make_unique<PipeReader>(errFd)) {}

std::unique_ptr<ServiceProcess> ServiceProcess::start(const std::vector<std::string>& args,
                                                      std::string& failure) {
  int outFd = -1;
  int errFd = -1;
  const pid_t pid = spawn(args, outFd, errFd);
  if (pid < 0) {
    failure = "cannot start " + serviceProgram();
    return nullptr;
  }
  std::unique_ptr<ServiceProcess> process(new ServiceProcess(pid, outFd, errFd));
  // Waiting for the line's end makes sure the port has arrived whole. On failure the destructor
  // kills a child that still runs.
  if (!process->out_->waitFor("\n", 20s) ||
      process->out_->text().find(kListening) == std::string::npos) {
    failure = process->out() + process->err();
    return nullptr;
  }
  const std::string text = process->out();
  const std::size_t colon = text.find(':', text.find(kListening) + kListening.size());
  process->port_ = std::atoi(text.c_str() + colon + 1);
  return process;
}

Finished ServiceProcess::run(const std::vector<std::string>& args,
                             std::chrono::milliseconds limit) {
  int outFd = -1;
  int errFd = -1;
  const pid_t pid = spawn(args, outFd, errFd);
  Finished finished;
  if (pid < 0) return finished;
  ServiceProcess process(pid, outFd, errFd);
  finished.status = process.waitExit(limit);
  // After a timeout waitExit() has killed the child without joining the readers, so the output is
  // complete only after these joins.
  process.out_->join();
  process.err_->join();
  finished.out = process.out();
  finished.err = process.err();
  return finished;
}

ServiceProcess::~ServiceProcess() {
  // Must come before the readers are destroyed, since their joins wait for the child's pipe ends
  // to close.
  if (running_) kill9();
}

int ServiceProcess::waitExit(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      running_ = false;
      // Everything it wrote is in the pipes: read it all before anyone looks.
      out_->join();
      err_->join();
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() >= end) {
      kill9();
      return -1;
    }
    std::this_thread::sleep_for(5ms);
  }
}

int ServiceProcess::terminate(std::chrono::milliseconds limit) {
  if (!running_) return -1;
  kill(pid_, SIGTERM);
  return waitExit(limit);
}

void ServiceProcess::kill9() {
  if (!running_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // SIGKILL cannot be caught, so this wait is short, and it leaves no zombie.
  waitpid(pid_, &status, 0);
  running_ = false;
}

}  // namespace pellora::service::testing
