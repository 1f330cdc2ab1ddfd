/*
 * Wires the key store, sync client and key actions together, and sets off their work at start-up
 * and when the window is hidden.
 */
#include "online/online_services.h"

namespace pellora::online {

// Member order matters: sync_ takes a reference to keys_, and actions_ takes references to both.
OnlineServices::OnlineServices(KeyValueStore& store, TimerQueue& timers, net::HttpClient& http,
                               OnlineSettings settings, HubLink link, RandomBytes random)
    : store_(store),
      timers_(timers),
      http_(http),
      settings_(std::move(settings)),
      link_(std::move(link)),
      keys_(store, std::move(random)),
      sync_(keys_, http, settings_.serviceBase, settings_.game, link_.sync),
      actions_(keys_, sync_, link_.keys) {}

OnlineServices::~OnlineServices() {
  // The pending callbacks capture this, so they must not run once the object is gone.
  for (TimerId id : timers_set_)
    timers_.cancel(id);
}

void OnlineServices::start() {
  if (keys_.isKeyOn()) {
    timers_set_.push_back(timers_.setTimeout(kFirstSyncMs, [this] { sync_.sync({}); }));
  }
  const bool debug = link_.debugMode && link_.debugMode();
  if (debug) return;
  // Holding the token keeps the answer wanted for as long as this object lives.
  refresh_ = startSeasonsRefresh(http_, settings_.serviceBase, store_, link_.seasons);
  if (link_.updateCheck) {
    timers_set_.push_back(timers_.setTimeout(kUpdateCheckMs, [this] { link_.updateCheck(); }));
  }
}

void OnlineServices::windowHidden() {
  if (keys_.isKeyOn() && sync_.dirty()) sync_.sync({.join = std::nullopt, .keepalive = true});
}

}  // namespace pellora::online
