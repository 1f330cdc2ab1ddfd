// The real pellora-service program, started for a test: its output is collected, its
// "listening" line read for the port, and it is stopped by SIGTERM or killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellora::service::testing {

// The program under test (set by the build).
[[nodiscard]] std::string serviceProgram();

// Collects what a child writes to one pipe.
class PipeReader {
 public:
  explicit PipeReader(int fd);
  ~PipeReader();
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;
  [[nodiscard]] std::string text();
  // Waits until the text holds `needle` or the pipe closes; true when it holds it.
  bool waitFor(const std::string& needle, std::chrono::milliseconds limit);
  void join();

 private:
  int fd_;
  std::mutex mutex_;
  std::string text_;
  bool closed_ = false;
  std::thread thread_;
};

struct Finished {
  int status = -1;  // exit status, or -1 when it did not exit in time or died of a signal
  std::string out;
  std::string err;
};

class ServiceProcess {
 public:
  // Starts the program with `args` and waits for its "listening" line. When it does not come,
  // returns none and `failure` holds what the program wrote.
  [[nodiscard]] static std::unique_ptr<ServiceProcess> start(const std::vector<std::string>& args,
                                                             std::string& failure);
  // Runs the program to its end (for commands and refusals), at most `limit`.
  [[nodiscard]] static Finished run(const std::vector<std::string>& args,
                                    std::chrono::milliseconds limit = std::chrono::seconds(20));
  ~ServiceProcess();

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] pid_t pid() const { return pid_; }
  // Waits up to `limit` for the program to end; its exit status, or -1 (then it is killed).
  int waitExit(std::chrono::milliseconds limit);
  // SIGTERM, then waits up to `limit`; the exit status, or -1 if it had to be killed.
  int terminate(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // kill -9, as a crash.
  void kill9();
  [[nodiscard]] std::string out() { return out_->text(); }
  [[nodiscard]] std::string err() { return err_->text(); }

 private:
  ServiceProcess(pid_t pid, int outFd, int errFd);

  pid_t pid_;
  int port_ = 0;
  bool running_ = true;
  std::unique_ptr<PipeReader> out_;
  std::unique_ptr<PipeReader> err_;
};

}  // namespace pellora::service::testing
