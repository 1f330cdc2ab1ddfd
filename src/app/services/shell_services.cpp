/*
 * Keeps the services in a list in the order they were added, which is also the order they are
 * started and named in.
 */
#include "app/services/shell_services.h"

#include "core/check.h"

namespace pellora::app {

bool ServiceRegistry::add(std::string_view name, std::unique_ptr<ShellService> service) {
  PELLORA_ASSERT(service != nullptr, "a service to register");
  PELLORA_ASSERT(find(name) == nullptr, "a service is registered under each name once");
  // Tested again as a plain return, so a bad registration is refused even where the assertions let
  // it pass.
  if (!service || find(name) != nullptr) return false;
  services_.emplace_back(std::string(name), std::move(service));
  return true;
}

void ServiceRegistry::initAll(const AppContext& context) {
  for (auto& [name, service] : services_)
    service->init(context);
}

ShellService* ServiceRegistry::find(std::string_view name) const {
  for (const auto& [key, service] : services_) {
    if (key == name) return service.get();
  }
  return nullptr;
}

std::vector<std::string> ServiceRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& entry : services_)
    out.push_back(entry.first);
  return out;
}

}  // namespace pellora::app
