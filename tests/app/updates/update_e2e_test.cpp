// End to end: the game's update check against the real web service over TLS on loopback,
// with releases signed at test time by the real minisign tool. Here the installer start is
// the platform's own, which refuses: nothing downloaded is ever run.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <thread>

#include "app/headless/headless_game.h"
#include "app/services/app_context.h"
#include "app/updates/release_update_service.h"
#include "app/updates/updater.h"
#include "release_signer.h"
#include "support/service_fixture.h"

namespace pellora::app {
namespace {

using online::testing::SigningKey;
using online::testing::writeBytes;
using service::testing::ServiceFixture;
using Json = nlohmann::ordered_json;

// The Updater puts "error: " before the installer's message. A changed release ends in a signature
// error instead, so this text also shows that a release got past the signature check.
constexpr const char* kUnsupported = "error: installing updates is not supported on this platform";

// The defaults describe a good release of 0.3.3, so a case names only the path and what it wants
// different. The version in the signed comment is set apart from `version`, which goes into the
// manifest; a case can make the two disagree.
struct Release {
  std::string path;  // under the content folder
  std::string version = "0.3.3";
  std::string comment = "timestamp:1765800000 file:pellora-0.3.3-setup.exe version:0.3.3";
  bool tamper = false;  // a byte changed after signing
  bool zipped = false;
};

// One release with the end expected of it. `edit`, where given, changes the manifest after the
// file is signed; `status` need only be the beginning of the real status.
struct E2eCase {
  const char* name;
  Release release;
  std::function<void(Json& manifest, int port)> edit;
  const char* status;
  bool notice;
};

class UpdateEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.start();
    // origin() is built from this port, for the manifest's URL as for the game's settings, so it
    // must be set before publish() or context() is called.
    port_ = fixture_.service->port();
    maker_ = std::make_unique<SigningKey>(fixture_.folder / "keys", "maker");
    marker_ = fixture_.folder / "installer-ran";
  }

  // An installer that would leave a mark if anything ever ran it.
  std::string installerBytes() const { return "#!/bin/sh\ntouch '" + marker_.string() + "'\n"; }

  // Publishes `release` and its manifest; returns the manifest.
  Json publish(const Release& r) {
    const std::filesystem::path file = fixture_.content / r.path;
    if (r.zipped) {
      std::filesystem::create_directories(file.parent_path());
      int code = 0;
      zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
      // With 0 as its last argument zip_source_buffer neither copies nor frees the bytes, and they
      // are read only in zip_close, so this string must live until then.
      const std::string bytes = installerBytes();
      zip_file_add(archive, "pellora-0.3.3-setup.exe",
                   zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
      zip_close(archive);
    } else {
      writeBytes(file, installerBytes());
    }
    // The signature covers the file as it lies on disk, so for a zip it is the archive that is
    // signed, and it must be closed by now.
    const std::string signature = maker_->sign(file, r.comment);
    if (r.tamper) writeBytes(file, installerBytes() + " ");
    return Json{
        {"version", r.version},
        {"notes", "Faster levels."},
        {"pub_date", "2026-12-01T09:30:00Z"},
        {"platforms",
         {{"windows-x86_64", {{"signature", signature}, {"url", origin() + "/" + r.path}}}}}};
  }

  [[nodiscard]] std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

  // The lookup gives back the fallback it is handed, so no setting of the machine comes in through
  // it; what the test needs is then set by hand.
  AppContext context() const {
    AppContext c =
        makeAppContext([](const char*, const char* fallback) { return std::string(fallback); });
    c.caFile = fixture_.certs.caFile.string();
    c.serviceOrigin = origin();
    c.updates.endpoint = origin() + "/updates/pellora/windows.json";
    c.updates.publicKey = maker_->publicKeyText();
    return c;
  }

  ServiceFixture fixture_;
  int port_ = 0;
  std::unique_ptr<SigningKey> maker_;
  std::filesystem::path marker_;
};

// Runs the game until the update check has ended (bounded by wall time, not measured).
struct GameRun {
  std::string status;
  bool ended = false;
  bool programEnded = false;
  gfx::Color corner;
  std::filesystem::path updates;
};

// Plays one game with `context` and gives back how its check ended. The service is declared before
// the game, which holds a pointer to it, and `run` before both, as their callbacks write into it.
GameRun runGame(const AppContext& context, const std::filesystem::path& folder,
                const std::string& png) {
  GameRun run;
  run.updates = folder / "updates";
  // endProgram only takes a note, so the test process goes on. The empty start leaves the
  // platform's own in place.
  ReleaseUpdateService service({.folder = run.updates,
                                .wake = {},
                                .endProgram = [&run] { run.programEnded = true; },
                                .start = {}});
  service.init(context);
  HeadlessGame::Options options;
  options.updates = &service;
  options.updateStatus = [&run](const std::string& s) {
    run.status = s;
    run.ended = true;
  };
  HeadlessGame game(std::move(options));
  game.advance(kUpdateCheckDelayMs);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!run.ended && std::chrono::steady_clock::now() < deadline) {
    // The network needs real time and the game virtual time: the sleep lets replies come in, the
    // step lets the game take them up.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    game.advance(16);
  }
  game.advance(1000);
  // Under the notice the three channels add up to at most 0.85 * (5 + 8 + 18) + 0.15 * 765, about
  // 141, which the test tells from the bright map by a limit of 200.
  run.corner = game.render().pixelAt(20, 400);
  if (!png.empty()) game.renderPng(png, {1100, 800, 1});
  return run;
}

// Takes each case through publishing, one game and the checks on what it left behind. A notice is
// due as soon as there is an offer, even when the download or the signature then fails.
TEST_F(UpdateEndToEnd, EveryReleaseEndsAsExpectedAndNothingRuns) {
  const std::vector<E2eCase> cases = {
      {"a newer signed release", {"releases/pellora-0.3.3-setup.exe"}, {}, kUnsupported, true},
      {"a newer signed release in a zip",
       {.path = "releases/pellora-0.3.3-setup.zip", .zipped = true},
       {},
       kUnsupported,
       true},
      {"a release changed after signing",
       {.path = "releases/pellora-0.3.3-setup.exe", .tamper = true},
       {},
       "error: the signature does not match the release file",
       true},
      {"a signature made for another version",
       {.path = "releases/pellora-0.3.3-setup.exe", .comment = "timestamp:1 version:0.3.1"},
       {},
       "error: the signature is for version 0.3.1, not 0.3.3",
       true},
      // An older release, signed without a version, served again under a newer number.
      {"a signature that names no version",
       {.path = "releases/pellora-0.3.3-setup.exe", .comment = "timestamp:1 file:setup.exe"},
       {},
       "error: the signature does not name the version it was signed for (version:0.3.3)",
       true},
      {"the running version again",
       {.path = "releases/pellora-0.3.2-setup.exe", .version = "0.3.2"},
       {},
       "current",
       false},
      {"no entry for this platform",
       {"releases/pellora-0.3.3-setup.exe"},
       [](Json& m, int) { m["platforms"].erase("windows-x86_64"); },
       "error: the release manifest has no entry for windows-x86_64",
       false},
      {"a release on another origin",
       {"releases/pellora-0.3.3-setup.exe"},
       [](Json& m, int port) {
         m["platforms"]["windows-x86_64"]["url"] =
             "https://localhost:" + std::to_string(port) + "/releases/pellora-0.3.3-setup.exe";
       },
       "error: the release file could not be fetched: refused: ",
       true},
      {"a release file that is not there",
       {"releases/pellora-0.3.3-setup.exe"},
       [](Json& m, int port) {
         m["platforms"]["windows-x86_64"]["url"] =
             "https://127.0.0.1:" + std::to_string(port) + "/releases/missing.exe";
       },
       "error: the release file could not be fetched: the service answered 404",
       true},
  };
  const std::filesystem::path renders =
      std::filesystem::path(PELLORA_RENDER_DIR) / "update-renders";
  std::filesystem::create_directories(renders);
  int n = 0;
  for (const E2eCase& c : cases) {
    SCOPED_TRACE(c.name);
    Json manifest = publish(c.release);
    // The signature covers the release file, not the manifest, so this edit does not spoil it.
    if (c.edit) c.edit(manifest, port_);
    writeBytes(fixture_.content / "updates/pellora/windows.json", manifest.dump());
    const std::filesystem::path data = fixture_.folder / ("game-" + std::to_string(++n));
    const GameRun run =
        runGame(context(), data,
                c.notice ? (renders / ("notice-" + std::to_string(n) + ".png")).string() : "");
    ASSERT_TRUE(run.ended) << "the check never ended";
    EXPECT_EQ(run.status.substr(0, std::string(c.status).size()), c.status) << run.status;
    EXPECT_FALSE(run.programEnded);
    // The notice: #050812 at 85 % over the bright map.
    EXPECT_EQ(run.corner.r + run.corner.g + run.corner.b < 200, c.notice)
        << int(run.corner.r) << "," << int(run.corner.g) << "," << int(run.corner.b);
    EXPECT_FALSE(std::filesystem::exists(marker_)) << "a downloaded file was run";
    // Whatever failed was taken away again: no download, no unpacked installer.
    std::size_t left = 0;
    // The folder need not exist, as when no download was begun; iterating over a missing folder
    // would throw.
    if (std::filesystem::exists(run.updates)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(run.updates))
        left += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(left, 0u);
  }
}

TEST_F(UpdateEndToEnd, DebugModeSendsNoRequest) {
  writeBytes(fixture_.content / "updates/pellora/windows.json",
             publish({"releases/pellora-0.3.3-setup.exe"}).dump());
  ReleaseUpdateService service(
      {.folder = fixture_.folder / "game" / "updates", .wake = {}, .endProgram = {}, .start = {}});
  service.init(context());
  MemoryStore store;
  // The key must be in the store before the game is made, since making it also starts it here.
  store.set("pellora.debug", "1");
  bool ended = false;
  HeadlessGame::Options options;
  options.store = &store;
  options.updates = &service;
  options.updateStatus = [&](const std::string&) { ended = true; };
  HeadlessGame game(std::move(options));
  // 50 rounds of 200 ms are 10,000 ms of game time, well past the check's delay, with at least 250
  // ms of real time for a request to reach the service.
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    game.advance(200);
  }
  EXPECT_FALSE(ended);
  // A manifest request would show in the service's access log; a request for it made now
  // shows that the log is read in time.
  EXPECT_EQ(fixture_.service->out().find("/updates/pellora/windows.json"), std::string::npos)
      << fixture_.service->out();
  const auto reply = fixture_.client()->get("/updates/pellora/windows.json");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(fixture_.service->out().find("/updates/pellora/windows.json"), std::string::npos);
}

}  // namespace
}  // namespace pellora::app
