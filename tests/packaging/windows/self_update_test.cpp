// End to end under wine: pellora 0.3.2, installed by its installer, finds 0.3.3 on the web
// service (pellora-service on loopback, the release made by scripts/release.sh), downloads and
// verifies it, starts its installer with "/P /UPDATE" and ends with status 0; the installer
// replaces the program and starts it again, and the game that comes up is 0.3.3 and finds the
// player's progress as it was. Releases that must not be installed are refused with nothing
// run and nothing left in the update folder.
//
// The game is the Windows build's own pellora.exe, in two versions made by the cross build
// (-DPELLORA_VERSION=0.3.2 and 0.3.3, neither a release build: the test points them at its
// own service, authority and key through the environment); the build of this test is given
// their paths (PELLORA_WINDOWS_GAME_OLD, PELLORA_WINDOWS_GAME_NEW).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/progress/save_record.h"
#include "platform/store/sqlite_store.h"
#include "release_script.h"
#include "release_signer.h"
#include "support/service_fixture.h"
#include "version_block.h"
#include "wine_prefix.h"
#include "x_session.h"

namespace pellora::packaging {
namespace {

namespace fs = std::filesystem;
using app::testing::KeyPair;
using app::testing::makeKeyPair;
using app::testing::releaseArgs;
using app::testing::runReleaseScript;
using service::testing::ServiceFixture;
using testing::WinePrefix;

const fs::path kBuild = PELLORA_INSTALLER_TEST_DIR;
// The installers of the game itself, beside those of the stand-in program.
const fs::path kGameInstallers = kBuild / "game";
constexpr const char* kManifestPath = "/updates/pellora/windows.json";
constexpr const char* kSaveKey = "pellora.save.v1";
// Levels 1 to 7 won, the player at level 8.
constexpr const char* kSaved = R"({"top":8,"stars":"3332221"})";

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

bool waitFor(const std::function<bool()>& ready, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

std::size_t filesIn(const fs::path& folder) {
  std::size_t n = 0;
  if (!fs::exists(folder)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    n += entry.is_regular_file() ? 1 : 0;
  return n;
}

class SelfUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.start();
    maker_ = makeKeyPair(fixture_.folder / "keys", "maker");
    stranger_ = makeKeyPair(fixture_.folder / "keys", "stranger");
    display_ = std::make_unique<e2e::VirtualDisplay>(1280, 1024);
    ASSERT_TRUE(display_->ready());
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    wine_ = std::make_unique<WinePrefix>(kBuild / "wine-booted", kBuild / "wine" / name);
    status_ = kBuild / "wine" / (name + "-status");
    notes_ = kBuild / "wine" / (name + "-stand-in.log");
    fs::remove(status_);
    fs::remove(notes_);
    programs_ = wine_->userFolder() / "AppData/Local/Programs/pellora";
    data_ = wine_->userFolder() / "AppData/Local/brenvo/pellora";

    ASSERT_EQ(wine_->run({(kGameInstallers / "pellora-0.3.2-setup.exe").string(), "/S"}), 0);
    // The player's progress from before, in the store the game keeps in its data folder.
    openStoreIn(data_)->set(kSaveKey, kSaved);
    installed_ = wine_->files();
  }

  void TearDown() override { wine_->endAll(); }

  [[nodiscard]] std::string origin() const {
    return "https://127.0.0.1:" + std::to_string(fixture_.service->port());
  }

  // The game pointed at the test's service, authority and key, on the test's display; a
  // stand-in installer notes its start.
  [[nodiscard]] testing::Environment gameEnvironment() const {
    return {{"PELLORA_SERVICE_URL", origin()},
            {"PELLORA_CA_FILE", "Z:" + fixture_.certs.caFile.string()},
            {"PELLORA_UPDATE_KEY", maker_.publicKeyText()},
            {"DISPLAY", display_->name()},
            {"STAND_IN_LOG", "Z:" + notes_.string()}};
  }

  void startInstalledGame() {
    wine_->start({wine_->windowsPath(programs_ / "pellora.exe")}, gameEnvironment(), status_);
  }

  [[nodiscard]] std::size_t requests(const std::string& path) const {
    return countOf(fixture_.service->out(), " " + path + " ");
  }

  // Publishes `installer` as release `version` signed by `keys`; the file's request path.
  std::string publish(const fs::path& installer, const std::string& version, const KeyPair& keys) {
    fs::remove_all(fixture_.content / "releases");
    const auto run =
        runReleaseScript(releaseArgs(installer, version, fixture_.content, keys, origin()));
    EXPECT_EQ(run.status, 0) << run.output;
    return "/releases/pellora-" + version + "-setup.zip";
  }

  ServiceFixture fixture_;
  KeyPair maker_;
  KeyPair stranger_;
  std::unique_ptr<e2e::VirtualDisplay> display_;
  std::unique_ptr<WinePrefix> wine_;
  fs::path status_;
  fs::path notes_;
  fs::path programs_;
  fs::path data_;
  std::set<std::string> installed_;
};

TEST_F(SelfUpdate, TheInstalledGameUpdatesItselfAndKeepsThePlayersProgress) {
  const std::string release = publish(kGameInstallers / "pellora-0.3.3-setup.exe", "0.3.3", maker_);
  startInstalledGame();

  // 0.3.2 checks, shows the notice, downloads, verifies, starts the installer and ends.
  ASSERT_TRUE(waitFor([&] { return fs::exists(status_); }, std::chrono::seconds(240)))
      << "0.3.2 never ended\n"
      << fixture_.service->out();
  EXPECT_EQ(readBytes(status_), "0\n");
  EXPECT_EQ(requests(release), 1u);
  // The installer replaces it and starts it again: the new game checks once more.
  ASSERT_TRUE(waitFor([&] { return requests(kManifestPath) >= 2; }, std::chrono::seconds(240)))
      << fixture_.service->out();
  const std::string program = readBytes(programs_ / "pellora.exe");
  EXPECT_EQ(program, readBytes(PELLORA_WINDOWS_GAME_NEW));
  EXPECT_EQ(testing::versionString(program, "ProductVersion"), "0.3.3");
  EXPECT_EQ(wine_->userKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pellora")
                .at("DisplayVersion"),
            "0.3.3");
  // 0.3.3 finds nothing newer: it downloads nothing and stays.
  std::this_thread::sleep_for(std::chrono::seconds(5));
  EXPECT_EQ(requests(release), 1u);
  wine_->endAll();

  const std::unique_ptr<KeyValueStore> store = openStoreIn(data_);
  const std::optional<std::string> saved = store->get(kSaveKey);
  ASSERT_TRUE(saved);
  const SaveRecord record = SaveRecord::load(*saved, {});
  EXPECT_EQ(record.top, 8);
  EXPECT_EQ(record.starsOf(7), 1) << *saved;
}

// A release that must not be installed: 0.3.2 refuses it (the status is the Part's error,
// which the headless tests read), keeps its notice up and runs nothing; nothing is installed
// and the update folder is empty again.
TEST_F(SelfUpdate, ReleasesThatMustNotBeInstalledAreRefusedWithNothingRun) {
  // The release file is a stand-in installer that notes it was started.
  const fs::path standIn = kBuild / "pellora-0.3.3-setup.exe";
  const struct {
    const char* name;
    std::function<std::string()> publish;  // the release file's path; empty: none offered
  } cases[] = {
      {"an installer changed after signing",
       [&] {
         const std::string path = publish(standIn, "0.3.3", maker_);
         writeBytes(fixture_.content / path.substr(1),
                    readBytes(fixture_.content / path.substr(1)) + "x");
         return path;
       }},
      {"signed with another key", [&] { return publish(standIn, "0.3.3", stranger_); }},
      {"a signature that names no version",
       [&] {
         const std::string path = publish(standIn, "0.3.3", maker_);
         const fs::path file = fixture_.content / path.substr(1);
         const std::string sign = std::string(PELLORA_MINISIGN) + " -S -s '" +
                                  maker_.secretFile.string() + "' -m '" + file.string() +
                                  "' -t 'timestamp:1' >/dev/null 2>&1";
         EXPECT_EQ(std::system(sign.c_str()), 0);
         const fs::path manifest = fixture_.content / "updates/pellora/windows.json";
         std::string text = readBytes(manifest);
         const std::size_t at = text.find("\"signature\": \"") + 14;
         text.replace(at, text.find('"', at) - at,
                      online::testing::toBase64(readBytes(file.string() + ".minisig")));
         writeBytes(manifest, text);
         return path;
       }},
      {"a lower version",
       [&] {
         publish(standIn, "0.3.1", maker_);
         return std::string();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t manifests = requests(kManifestPath);
    const std::string release = c.publish();
    startInstalledGame();
    ASSERT_TRUE(
        waitFor([&] { return requests(kManifestPath) > manifests; }, std::chrono::seconds(240)));
    if (!release.empty()) {
      ASSERT_TRUE(waitFor([&] { return requests(release) == 1; }, std::chrono::seconds(120)));
    }
    // Verification ends within seconds of the download; whatever failed is removed.
    ASSERT_TRUE(waitFor([&] { return filesIn(data_ / "updates") == 0; }, std::chrono::seconds(60)));
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(status_)) << "the game is still there, under its notice";
    EXPECT_FALSE(fs::exists(notes_)) << "nothing was run";
    EXPECT_EQ(filesIn(data_ / "updates"), 0u);
    wine_->endAll();
    EXPECT_EQ(readBytes(programs_ / "pellora.exe"), readBytes(PELLORA_WINDOWS_GAME_OLD));
    fs::remove(status_);
  }
}

}  // namespace
}  // namespace pellora::packaging
