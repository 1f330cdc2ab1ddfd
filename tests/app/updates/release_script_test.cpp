// The maker's release script, run as a maker runs it: a stand-in installer is published into
// the content folder of the real web service, and the game's own update service finds it,
// downloads it, verifies it and hands over exactly the installer that went in.
#include "release_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/services/app_context.h"
#include "app/updates/release_update_service.h"
#include "online/update/minisign.h"
#include "online/update/release_archive.h"
#include "online/update/release_manifest.h"
#include "release_signer.h"
#include "support/service_fixture.h"

namespace pellora::app {
namespace {

using online::testing::readBytes;
using online::testing::toBase64;
using online::testing::writeBytes;
using service::testing::ServiceFixture;
using testing::CommandRun;
using testing::KeyPair;
using testing::makeKeyPair;
using testing::minisignVerifies;
using testing::runReleaseScript;

constexpr const char* kManifest = "updates/pellora/windows.json";

// A stand-in installer: a Windows program's first bytes, then every byte value.
std::string standInInstaller(int seed) {
  std::string bytes = "MZ stand-in installer\n";
  for (int i = 0; i < 70'000; ++i)
    bytes += static_cast<char>((i * 13 + seed) & 0xff);
  return bytes;
}

// Every file under the content folder with its bytes.
std::map<std::string, std::string> contentOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[std::filesystem::relative(entry.path(), folder).string()] = readBytes(entry.path());
    }
  }
  return files;
}

// Gives the option `flag` of a script's arguments the value `value`.
void setArg(std::vector<std::string>& args, const std::string& flag, std::string value) {
  const auto it = std::find(args.begin(), args.end(), flag);
  ASSERT_TRUE(it != args.end() && it + 1 != args.end()) << flag;
  *(it + 1) = std::move(value);
}

class ReleaseScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.start();
    maker_ = makeKeyPair(fixture_.folder / "keys", "maker");
    stranger_ = makeKeyPair(fixture_.folder / "keys", "stranger");
  }

  [[nodiscard]] std::string origin() const {
    return "https://127.0.0.1:" + std::to_string(fixture_.service->port());
  }

  // The arguments of a release of `version` from `installer`, signed by the maker, with
  // notes and a date.
  [[nodiscard]] std::vector<std::string> releaseArgs(const std::filesystem::path& installer,
                                                     const std::string& version) const {
    std::vector<std::string> args =
        testing::releaseArgs(installer, version, fixture_.content, maker_, origin());
    args.insert(args.end(), {"--notes", "Faster levels, \"new\" tubes\nand a second line.",
                             "--date", "2026-12-20T09:30:00Z"});
    return args;
  }

  std::filesystem::path writeInstaller(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = fixture_.folder / "build" / name;
    writeBytes(file, bytes);
    return file;
  }

  // The game of version 0.3.2, pointed at the test's service, checks for an update and
  // installs it; the bytes of the installer it would start, or the error.
  struct Installed {
    std::string version;
    std::string installer;
    std::string error;
  };
  Installed installAsTheGameDoes() {
    AppContext context =
        makeAppContext([](const char*, const char* fallback) { return std::string(fallback); });
    context.serviceOrigin = origin();
    context.updates.endpoint = origin() + "/" + kManifest;
    context.updates.publicKey = maker_.publicKeyText();
    context.caFile = fixture_.certs.caFile.string();
    Installed installed;
    bool ended = false;
    ReleaseUpdateService service({.folder = fixture_.folder / "game" / "updates",
                                  .wake = {},
                                  .endProgram = {},
                                  .start = [&installed](const online::Installer& installer) {
                                    installed.installer = readBytes(installer.file);
                                    return std::string();
                                  }});
    service.init(context);
    service.checkForUpdate([&](UpdateCheck check) {
      if (!check.offer) {
        installed.error = check.error.value_or("no newer release");
        ended = true;
        return;
      }
      installed.version = check.offer->version;
      service.installUpdate(*check.offer, [&](std::string error) {
        installed.error = std::move(error);
        ended = true;
      });
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      service.deliver();
    }
    if (!ended) installed.error = "the update never ended";
    return installed;
  }

  ServiceFixture fixture_;
  KeyPair maker_;
  KeyPair stranger_;
};

TEST_F(ReleaseScript, PublishesASignedReleaseThatTheGameInstalls) {
  const struct {
    const char* offer;
    const char* version;
  } cases[] = {{"zip", "0.3.4"}, {"exe", "0.4.0-rc.1"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    const std::string bytes = standInInstaller(++n);
    const std::filesystem::path installer = writeInstaller("setup.exe", bytes);
    std::vector<std::string> args = releaseArgs(installer, c.version);
    args.insert(args.end(), {"--offer", c.offer});
    const CommandRun run = runReleaseScript(args);
    ASSERT_EQ(run.status, 0) << run.output;

    // The manifest, as the service serves it.
    const auto reply = fixture_.client()->get(std::string("/") + kManifest);
    ASSERT_EQ(reply.status, 200) << reply.body;
    const nlohmann::json manifest = nlohmann::json::parse(reply.body);
    const std::string name = std::string("pellora-") + c.version + "-setup";
    EXPECT_EQ(manifest["version"], c.version);
    EXPECT_EQ(manifest["notes"], "Faster levels, \"new\" tubes\nand a second line.");
    EXPECT_EQ(manifest["pub_date"], "2026-12-20T09:30:00Z");
    const nlohmann::json& entry = manifest["platforms"]["windows-x86_64"];
    EXPECT_EQ(entry["url"], origin() + "/releases/" + name + "." + c.offer);

    // Both files, each signed for this version, checked by minisign and by the game.
    const std::filesystem::path releases = fixture_.content / "releases";
    for (const char* ending : {".exe", ".zip"}) {
      SCOPED_TRACE(ending);
      const std::filesystem::path file = releases / (name + ending);
      const std::filesystem::path signature = file.string() + ".minisig";
      EXPECT_TRUE(minisignVerifies(maker_.publicFile, file, signature));
      const std::string signatureText = toBase64(readBytes(signature));
      EXPECT_TRUE(online::verifyMinisignFile(file, signatureText, maker_.publicKeyText(), c.version,
                                             online::kMaxReleaseBytes)
                      .ok());
      const auto parsed = online::parseMinisignSignature(signatureText);
      ASSERT_TRUE(parsed.value) << parsed.error;
      EXPECT_EQ(online::signedVersion(parsed.value->trustedComment), c.version);
      if (ending == std::string(".") + c.offer) {
        EXPECT_EQ(entry["signature"], signatureText);
      }
    }
    EXPECT_EQ(readBytes(releases / (name + ".exe")), bytes);

    // The game finds it, fetches it from the service, verifies it and starts the very
    // installer that was released (taken out of the zip when the zip is offered).
    const Installed installed = installAsTheGameDoes();
    EXPECT_EQ(installed.error, "");
    EXPECT_EQ(installed.version, c.version);
    EXPECT_TRUE(installed.installer == bytes) << installed.installer.size() << " bytes";
  }
}

// The secret key handed over in the environment alone, as a build machine keeps it.
TEST_F(ReleaseScript, TakesTheSecretKeyFromTheEnvironment) {
  const KeyPair locked = makeKeyPair(fixture_.folder / "build-machine", "maker");
  const std::filesystem::path installer = writeInstaller("locked.exe", standInInstaller(7));
  const std::vector<std::string> args = {"--installer",  installer.string(),
                                         "--version",    "0.3.5",
                                         "--content",    fixture_.content.string(),
                                         "--public-key", locked.publicFile.string(),
                                         "--base-url",   origin()};
  const std::string secret = readBytes(locked.secretFile);

  const CommandRun run = runReleaseScript(args, {{"PELLORA_MINISIGN_SECRET_KEY", secret}});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::filesystem::path zip = fixture_.content / "releases/pellora-0.3.5-setup.zip";
  EXPECT_TRUE(minisignVerifies(locked.publicFile, zip, zip.string() + ".minisig"));
  // The key's text never lands in the content folder or the output.
  EXPECT_EQ(run.output.find(secret.substr(secret.find('\n') + 1, 40)), std::string::npos);
  for (const auto& [path, bytes] : contentOf(fixture_.content))
    EXPECT_EQ(bytes.find(secret.substr(secret.find('\n') + 1, 40)), std::string::npos) << path;
}

// A release that would be refused by the game, or that would replace one already out, is
// never published: the content folder stays exactly as it was.
TEST_F(ReleaseScript, RefusesWhatItCannotPublishAndLeavesTheContentAlone) {
  const std::filesystem::path installer = writeInstaller("setup.exe", standInInstaller(3));
  ASSERT_EQ(runReleaseScript(releaseArgs(installer, "0.3.4")).status, 0);
  const std::filesystem::path notAProgram = writeInstaller("notes.txt", "just text");
  const std::filesystem::path otherKey = stranger_.publicFile;

  // Each case edits the arguments of a good release of 0.3.6.
  using Args = std::vector<std::string>;
  const struct {
    const char* name;
    std::function<void(Args&)> edit;
    const char* says;
  } cases[] = {
      {"a version already published", [](Args& a) { setArg(a, "--version", "0.3.4"); },
       "already published"},
      {"a secret key that is not the game's",
       [&](Args& a) { setArg(a, "--public-key", otherKey.string()); }, "does not verify"},
      {"not a semantic version", [](Args& a) { setArg(a, "--version", "0.3"); },
       "not a semantic version"},
      {"a version with a space", [](Args& a) { setArg(a, "--version", "0.3.6 version:9.9.9"); },
       "not a semantic version"},
      {"a plain HTTP address", [](Args& a) { setArg(a, "--base-url", "http://127.0.0.1:1"); },
       "not an HTTPS origin"},
      {"an address with a path", [](Args& a) { setArg(a, "--base-url", "https://127.0.0.1:1/x"); },
       "not an HTTPS origin"},
      {"no Windows program", [&](Args& a) { setArg(a, "--installer", notAProgram.string()); },
       "not a Windows program"},
      {"a date that is no date-time", [](Args& a) { setArg(a, "--date", "2026-12-20"); },
       "not an RFC 3339 date-time"},
      {"no secret key", [](Args& a) { setArg(a, "--secret-key", ""); }, "no secret key"},
      {"an unknown option",
       [](Args& a) {
         a.insert(a.end(), {"--force", "yes"});
       },
       "unknown option --force"},
  };
  const auto before = contentOf(fixture_.content);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = releaseArgs(installer, "0.3.6");
    c.edit(args);
    const CommandRun run = runReleaseScript(args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_TRUE(contentOf(fixture_.content) == before);
  }
}

}  // namespace
}  // namespace pellora::app
