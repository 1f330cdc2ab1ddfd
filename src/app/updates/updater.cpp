/*
 * Chains a check and an install through the service's callbacks, and reports each outcome through
 * finish unless the updater has gone by then.
 */
#include "app/updates/updater.h"

namespace pellora::app {

std::string updatingText(std::string_view title, std::string_view version) {
  return "Updating " + std::string(title) + " to version " + std::string(version) + "\u2026";
}

void Updater::run(std::string_view title, Notice notice, Finished finished) {
  // Kept as a member because the result may come two callbacks later; another run replaces it.
  finished_ = std::move(finished);
  const std::weak_ptr<bool> alive = alive_;
  service_.checkForUpdate(
      [this, alive, title = std::string(title), notice = std::move(notice)](UpdateCheck check) {
        if (alive.expired()) return;
        if (check.error) {
          finish("error: " + *check.error);
          return;
        }
        if (!check.offer) {
          finish("current");
          return;
        }
        if (notice) notice(updatingText(title, check.offer->version));
        service_.installUpdate(*check.offer, [this, alive](std::string error) {
          if (alive.expired()) return;
          finish(error.empty() ? std::string("installing") : "error: " + error);
        });
      });
}

void Updater::finish(std::string status) {
  // Stored before the callback, so status() already gives the new value inside it.
  status_ = std::move(status);
  if (finished_) finished_(status_);
}

}  // namespace pellora::app
