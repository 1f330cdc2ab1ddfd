/*
 * Checks what makeAppContext builds from a settings lookup and a set of build settings, and how
 * ServiceRegistry keeps, starts and finds services. The context tests pass their own lookup
 * function, so the process environment does not decide their results, and they tell the source of
 * a setting by its value. The registry test registers recording services that write to one shared
 * list, which then shows who was started, in what order and with which context.
 */
#include "app/services/app_context.h"

#include <gtest/gtest.h>

#include <map>

#include "app/services/shell_services.h"
#include "support/assertion.h"

namespace pellora::app {
namespace {

TEST(AppContext, CarriesTheProductAndItsWindow) {
  // Returning the fallback for every name acts like an environment with nothing set, so the
  // expectations below are on defaults.
  const AppContext context =
      makeAppContext([](const char*, const char* fallback) { return std::string(fallback); });
  EXPECT_EQ(context.productName, "pellora");
  EXPECT_EQ(context.version, "0.3.2");
  EXPECT_EQ(context.description, "pellora - a brenvo game");
  EXPECT_EQ(context.updates.installMode, "passive");
  EXPECT_TRUE(context.updates.endpoint.starts_with("https://"));
  EXPECT_TRUE(context.updates.endpoint.ends_with("/updates/pellora/windows.json"));

  const WindowConfig& w = context.window;
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "pellora");
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(1100, 800));
  EXPECT_EQ(std::pair(w.minWidth, w.minHeight), std::pair(360, 520));
  EXPECT_TRUE(w.centred && w.resizable && w.maximizable && w.minimizable && w.closable);
  EXPECT_TRUE(w.decorations && w.visible && w.focused);
  EXPECT_FALSE(w.fullscreen || w.maximized);
  EXPECT_EQ(w.background, 0x131824u);
}

// Every setting a player's environment might hold.
std::string setOnThisMachine(const char* name, const char* fallback) {
  // A name missing from this map gets the caller's fallback, just as an unset variable would.
  static const std::map<std::string, std::string> kSet = {
      {"PELLORA_SERVICE_URL", "https://127.0.0.1:8443"},
      {"PELLORA_UPDATE_KEY", "RWQkey"},
      {"PELLORA_CA_FILE", "other-ca.pem"},
      {"PELLORA_SITE_URL", "https://127.0.0.1:9443"}};
  const auto it = kSet.find(name);
  return it != kSet.end() ? it->second : std::string(fallback);
}

// Each value differs from its counterpart in setOnThisMachine, so a result shows which source won:
// "built-ca.pem" came from the build, "other-ca.pem" from the environment.
const BuildSettings kBuilt{.release = false,
                           .serviceUrl = "https://service.example",
                           .updateKey = "RWQbuilt",
                           .caFile = "built-ca.pem"};

TEST(AppContext, OtherBuildsTakeTheServiceKeyAndAuthorityFromTheEnvironment) {
  const AppContext context = makeAppContext(setOnThisMachine, kBuilt);
  EXPECT_EQ(context.serviceOrigin, "https://127.0.0.1:8443");
  // The endpoint is the service origin plus a fixed path, so overriding the service moves the
  // update check along with it.
  EXPECT_EQ(context.updates.endpoint, "https://127.0.0.1:8443/updates/pellora/windows.json");
  EXPECT_EQ(context.updates.publicKey, "RWQkey");
  EXPECT_EQ(context.caFile, "other-ca.pem");
  EXPECT_EQ(context.siteOrigin, "https://127.0.0.1:9443");
}

TEST(AppContext, OtherBuildsFallBackOnTheBuildsSettings) {
  const AppContext context = makeAppContext(
      [](const char*, const char* fallback) { return std::string(fallback); }, kBuilt);
  EXPECT_EQ(context.serviceOrigin, "https://service.example");
  EXPECT_EQ(context.updates.endpoint, "https://service.example/updates/pellora/windows.json");
  EXPECT_EQ(context.updates.publicKey, "RWQbuilt");
  EXPECT_EQ(context.caFile, "built-ca.pem");
}

// A variable on a player's machine must not lead a release to another service, another
// authority or another maker's releases.
TEST(AppContext, AReleaseKeepsTheBuildsServiceKeyAndAuthority) {
  // A copy with only the flag changed: the lookup is the same as in the test of other builds, so
  // any different result comes from the flag alone.
  BuildSettings release = kBuilt;
  release.release = true;
  const AppContext context = makeAppContext(setOnThisMachine, release);
  EXPECT_EQ(context.serviceOrigin, "https://service.example");
  EXPECT_EQ(context.updates.endpoint, "https://service.example/updates/pellora/windows.json");
  EXPECT_EQ(context.updates.publicKey, "RWQbuilt");
  EXPECT_EQ(context.caFile, "built-ca.pem");
  // The other settings stay settings.
  EXPECT_EQ(context.siteOrigin, "https://127.0.0.1:9443");
}

// The test build is no release (the tests point the game at their own service), and its
// settings are today's: the maker's service, no extra authority.
TEST(AppContext, TheTestBuildIsNoReleaseAndKeepsTheMakersService) {
  const BuildSettings built = builtSettings();
  EXPECT_FALSE(built.release);
  EXPECT_EQ(built.serviceUrl, "https://play.brenvo.com");
  EXPECT_EQ(built.caFile, "");
  EXPECT_EQ(built.updateKey.size(), 152u);
}

// Records the order services are started in.
class RecordingService final : public ShellService {
 public:
  // Keeps a reference to the caller's list, which must outlive the service.
  RecordingService(std::vector<std::string>& started, std::string name)
      : started_(started), name_(std::move(name)) {}
  void init(const AppContext& context) override {
    // Adding the product name proves that the context reached the service, as in "u pellora".
    started_.push_back(name_ + " " + context.productName);
  }

 private:
  std::vector<std::string>& started_;
  std::string name_;
};

TEST(ServiceRegistry, StartsServicesInRegistrationOrderAndKeepsEachNameOnce) {
  // Declared before the registry and so destroyed after it, which keeps the services' references
  // valid.
  std::vector<std::string> started;
  ServiceRegistry services;
  EXPECT_TRUE(services.add(kUpdaterService, std::make_unique<RecordingService>(started, "u")));
  EXPECT_TRUE(services.add(kOpenerService, std::make_unique<RecordingService>(started, "o")));
  EXPECT_ASSERTION(
      EXPECT_FALSE(services.add(kUpdaterService, std::make_unique<RecordingService>(started, "x"))),
      "registered under each name once");
  EXPECT_ASSERTION(EXPECT_FALSE(services.add("nothing", nullptr)), "a service to register");
  // The two refused calls leave no trace, and the order is that of registration, not of the
  // alphabet: "updater" stays ahead of "opener".
  EXPECT_EQ(services.names(), (std::vector<std::string>{"updater", "opener"}));
  services.initAll(makeAppContext());
  EXPECT_EQ(started, (std::vector<std::string>{"u pellora", "o pellora"}));
  EXPECT_EQ(services.find("nothing"), nullptr);
  // The name is registered, but its RecordingService is no UpdateService, so the typed lookup must
  // give null rather than a wrongly cast pointer.
  EXPECT_EQ(services.get<UpdateService>(kOpenerService), nullptr) << "wrong kind is none";
}

TEST(ServiceRegistry, TheStandInUpdaterNeverOffersAnUpdate) {
  NoUpdates updates;
  std::optional<UpdateCheck> result;
  updates.checkForUpdate([&result](UpdateCheck check) { result = check; });
  // Nothing is waited for, so the callback must have run before checkForUpdate returned; stopping
  // here also avoids reading an empty optional.
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->offer);
  EXPECT_FALSE(result->error);
  std::string failure;
  // Unlike the check, which ends without an error, an install must report a failure through its
  // callback.
  updates.installUpdate({}, [&failure](std::string error) { failure = error; });
  EXPECT_FALSE(failure.empty());
}

}  // namespace
}  // namespace pellora::app
