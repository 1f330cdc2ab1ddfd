// The services the native shell offers the game: the update service and the address opener,
// registered by name and started in the order they were registered.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::app {

struct AppContext;

class ShellService {
 public:
  virtual ~ShellService() = default;
  // Called once, in registration order, when the application is built.
  virtual void init(const AppContext& context) = 0;
};

// A newer release on offer.
struct UpdateInfo {
  std::string handle;          // names the release for installUpdate
  std::string currentVersion;  // the running version
  std::string version;         // the offered version: the only field the game reads
  std::string date;
  std::string notes;
  std::string raw;  // the manifest entry as received
};

// Completes with none (no newer release) or an offer; `error` when the check failed.
struct UpdateCheck {
  std::optional<UpdateInfo> offer;
  std::optional<std::string> error;
};

class UpdateService : public ShellService {
 public:
  // Asks whether a newer release is offered; `done` runs later on the interface thread.
  virtual void checkForUpdate(std::function<void(UpdateCheck)> done) = 0;
  // Downloads, verifies and starts the installer, which ends the program. `done` runs with
  // the reason when that did not happen, or with the empty text once the installer has
  // started and the program is ending.
  virtual void installUpdate(const UpdateInfo& offer,
                             std::function<void(std::string error)> done) = 0;
  // Runs the completions that have come back since the last call, on the interface thread;
  // how many ran. A service that completes at once has none.
  virtual std::size_t deliver() { return 0; }
};

class AddressOpener : public ShellService {
 public:
  // Opens an http, https, mailto or tel address in the system's browser; false when refused
  // or when the system could not open it (the game then falls back by itself).
  virtual bool openAddress(std::string_view address) = 0;
};

// Where no update may be fetched (headless runs, tests): there is never a newer release.
class NoUpdates final : public UpdateService {
 public:
  void init(const AppContext&) override {}
  void checkForUpdate(std::function<void(UpdateCheck)> done) override {
    if (done) done({});
  }
  void installUpdate(const UpdateInfo&, std::function<void(std::string)> failed) override {
    if (failed) failed("no update to install");
  }
};

// Where no browser may be opened (headless runs): every address is refused.
class NoAddressOpener final : public AddressOpener {
 public:
  void init(const AppContext&) override {}
  bool openAddress(std::string_view) override { return false; }
};

inline constexpr std::string_view kUpdaterService = "updater";
inline constexpr std::string_view kOpenerService = "opener";

// The shell's services by name. Registering a name twice is a programming error.
class ServiceRegistry {
 public:
  // Adds a service; false (and nothing added) when the name is taken or the service null.
  bool add(std::string_view name, std::unique_ptr<ShellService> service);
  // Starts every service in registration order.
  void initAll(const AppContext& context);
  [[nodiscard]] ShellService* find(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> names() const;

  template <typename T>
  [[nodiscard]] T* get(std::string_view name) const {
    return dynamic_cast<T*>(find(name));
  }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<ShellService>>> services_;
};

}  // namespace pellora::app
