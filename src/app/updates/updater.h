// Updater: the game's side of updates. Once per run, 2500 ms after the hub has started and
// never in debug mode, it asks the shell's update service for a newer release; when one is
// offered it covers the game with the notice "Updating {title} to version {version}…" and has
// the service install it. The notice stays, also when the install fails. The outcome is a
// status: empty until the run ends, then "current", "installing" or "error: {message}".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/services/shell_services.h"
#include "platform/time/clock.h"

namespace pellora::app {

inline constexpr Millis kUpdateCheckDelayMs = 2500;

// The words of the notice shown while an update installs.
[[nodiscard]] std::string updatingText(std::string_view title, std::string_view version);

class Updater {
 public:
  using Notice = std::function<void(const std::string& text)>;
  using Finished = std::function<void(const std::string& status)>;

  explicit Updater(UpdateService& service) : service_(service) {}

  // Runs the check and, for a newer release, the install; `finished` gets the status.
  void run(std::string_view title, Notice notice, Finished finished);
  [[nodiscard]] const std::string& status() const { return status_; }

 private:
  void finish(std::string status);

  UpdateService& service_;
  // The service may answer after this updater is gone (the game reloaded): its callbacks
  // hold this only weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string status_;
  Finished finished_;
};

}  // namespace pellora::app
