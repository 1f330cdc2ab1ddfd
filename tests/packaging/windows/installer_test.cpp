// The Windows installer under wine, each test in a fresh prefix: what an install, an update
// and an uninstall leave behind, file by file and registry value by value. A stand-in program
// of ours (stand_in.c) is installed in place of pellora.exe; it notes when it starts and ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "version_block.h"
#include "wine_prefix.h"

namespace pellora::packaging {
namespace {

namespace fs = std::filesystem;
using testing::WinePrefix;

constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\pellora";

const fs::path kBuild = PELLORA_INSTALLER_TEST_DIR;

fs::path installer(const std::string& version) {
  return kBuild / ("pellora-" + version + "-setup.exe");
}
fs::path standIn(const std::string& version) {
  return kBuild / ("stand-in-" + version + ".exe");
}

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

// One line of the stand-in's notes: "start 0.3.2 1797583953652 /P".
struct Note {
  std::string what;
  std::string version;
  std::int64_t ms = 0;
  std::string args;
};

std::vector<Note> notesIn(const fs::path& log) {
  std::vector<Note> notes;
  std::istringstream in(readBytes(log));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    Note note;
    words >> note.what >> note.version >> note.ms;
    std::getline(words, note.args);
    notes.push_back(note);
  }
  return notes;
}

std::set<std::string> without(std::set<std::string> after, const std::set<std::string>& before) {
  for (const std::string& file : before)
    after.erase(file);
  return after;
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    wine_ = std::make_unique<WinePrefix>(kBuild / "wine-booted", kBuild / "wine" / name);
    log_ = kBuild / "wine" / (name + "-stand-in.log");
    fs::remove(log_);
    const fs::path user = wine_->userFolder();
    user_ = fs::relative(user, wine_->driveC()).generic_string();
    programs_ = user / "AppData/Local/Programs/pellora";
    data_ = user / "AppData/Local/brenvo/pellora";
    original_ = wine_->files();
  }

  // The stand-in notes into the log, which wine reaches through its Z: drive.
  [[nodiscard]] testing::Environment noting(int holdMs = 0) const {
    testing::Environment env = {{"STAND_IN_LOG", "Z:" + log_.string()}};
    if (holdMs > 0) env.emplace_back("STAND_IN_HOLD_MS", std::to_string(holdMs));
    return env;
  }

  int install(const std::string& version, std::vector<std::string> flags) {
    flags.insert(flags.begin(), installer(version).string());
    return wine_->run(flags, noting());
  }

  // The files an install adds to a fresh prefix, relative to drive_c.
  [[nodiscard]] std::set<std::string> installedFiles() const {
    return {user_ + "/AppData/Local/Programs/pellora/pellora.exe",
            user_ + "/AppData/Local/Programs/pellora/uninstall.exe",
            user_ + "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/pellora.lnk"};
  }

  // The uninstall entry of `version` as "Apps & features" reads it.
  [[nodiscard]] std::map<std::string, std::string> uninstallEntry(
      const std::string& version) const {
    const std::string folder = wine_->windowsPath(programs_);
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(programs_))
      bytes += entry.file_size();
    return {{"DisplayName", "pellora"},
            {"DisplayVersion", version},
            {"Publisher", "brenvo"},
            {"DisplayIcon", folder + "\\pellora.exe,0"},
            {"InstallLocation", folder},
            {"UninstallString", "\"" + folder + "\\uninstall.exe\""},
            {"QuietUninstallString", "\"" + folder + "\\uninstall.exe\" /S"},
            {"NoModify", "dword:1"},
            {"NoRepair", "dword:1"},
            {"EstimatedSize", "dword:" + std::to_string(bytes / 1024)}};
  }

  // A store and a cache in the data folder, as the game leaves them.
  void writePlayersData() {
    writeBytes(data_ / "pellora.db", "level 7 won");
    writeBytes(data_ / "updates/release-1/pellora-0.3.3-setup.exe", "MZ left over");
  }

  std::unique_ptr<WinePrefix> wine_;
  fs::path log_;
  std::string user_;  // the user's folder, relative to drive_c
  fs::path programs_;
  fs::path data_;
  std::set<std::string> original_;  // the files of the fresh prefix
};

TEST_F(Installer, InstallsForTheUserAloneWithTheUninstallEntry) {
  ASSERT_EQ(install("0.3.2", {"/S"}), 0);
  EXPECT_EQ(without(wine_->files(), original_), installedFiles());
  EXPECT_EQ(readBytes(programs_ / "pellora.exe"), readBytes(standIn("0.3.2")));
  EXPECT_EQ(wine_->userKey(kUninstallKey), uninstallEntry("0.3.2"));
  EXPECT_FALSE(wine_->machineHiveNames("pellora")) << "nothing for all users";
  EXPECT_FALSE(fs::exists(log_)) << "a silent install starts nothing";
}

// The updater's own flags: progress shown, nothing asked, the old copy waited for and replaced,
// the player's data kept, and the game started again.
TEST_F(Installer, PassiveUpdateWaitsForTheGameKeepsTheDataAndStartsItAgain) {
  ASSERT_EQ(install("0.3.2", {"/S"}), 0);
  writePlayersData();
  const std::set<std::string> before = wine_->files();

  // 0.3.2 is still running when its installer starts, as after the game starts an update,
  // and stays a while: long enough for the installer to reach its files first.
  constexpr int kHoldMs = 15000;
  wine_->start({wine_->windowsPath(programs_ / "pellora.exe")}, noting(kHoldMs));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(log_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(fs::exists(log_)) << "the stand-in did not start";
  const std::int64_t installerStarted = std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count();
  ASSERT_EQ(install("0.3.3", {"/P", "/UPDATE"}), 0);
  wine_->waitIdle();

  EXPECT_EQ(wine_->files(), before) << "the same files, the data folder's included";
  EXPECT_EQ(readBytes(programs_ / "pellora.exe"), readBytes(standIn("0.3.3")));
  EXPECT_EQ(readBytes(data_ / "pellora.db"), "level 7 won");
  EXPECT_EQ(wine_->userKey(kUninstallKey), uninstallEntry("0.3.3"));

  const std::vector<Note> notes = notesIn(log_);
  ASSERT_EQ(notes.size(), 4u) << readBytes(log_);
  EXPECT_EQ(notes[0].what + " " + notes[0].version, "start 0.3.2");
  EXPECT_EQ(notes[1].what + " " + notes[1].version, "end 0.3.2");
  EXPECT_EQ(notes[2].what + " " + notes[2].version, "start 0.3.3");
  EXPECT_EQ(notes[3].what + " " + notes[3].version, "end 0.3.3");
  EXPECT_EQ(notes[2].args, "") << "started as the player starts it";
  // The old copy ran its course, it was still running when the installer started, and the
  // files were replaced only after it had ended (the uninstaller is written after the
  // program).
  EXPECT_GE(notes[1].ms - notes[0].ms, kHoldMs);
  EXPECT_LT(installerStarted, notes[1].ms);
  const auto written =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::file_clock::to_sys(fs::last_write_time(programs_ / "uninstall.exe"))
              .time_since_epoch())
          .count();
  EXPECT_GE(written, notes[1].ms);
}

TEST_F(Installer, SilentUpdateReplacesTheProgramAndStartsNothing) {
  ASSERT_EQ(install("0.3.2", {"/S"}), 0);
  writePlayersData();
  const std::set<std::string> before = wine_->files();
  ASSERT_EQ(install("0.3.3", {"/S", "/UPDATE"}), 0);
  EXPECT_EQ(wine_->files(), before);
  EXPECT_EQ(readBytes(programs_ / "pellora.exe"), readBytes(standIn("0.3.3")));
  EXPECT_EQ(wine_->userKey(kUninstallKey), uninstallEntry("0.3.3"));
  EXPECT_FALSE(fs::exists(log_));
}

TEST_F(Installer, AnUpdateNeverPutsBackAnOlderVersion) {
  ASSERT_EQ(install("0.3.3", {"/S"}), 0);
  const std::set<std::string> before = wine_->files();
  const auto entry = wine_->userKey(kUninstallKey);
  for (const std::vector<std::string>& flags :
       {std::vector<std::string>{"/S", "/UPDATE"}, std::vector<std::string>{"/P", "/UPDATE"}}) {
    SCOPED_TRACE(flags[0]);
    EXPECT_EQ(install("0.3.2", flags), 4);
    EXPECT_EQ(wine_->files(), before);
    EXPECT_EQ(readBytes(programs_ / "pellora.exe"), readBytes(standIn("0.3.3")));
    EXPECT_EQ(wine_->userKey(kUninstallKey), entry);
    EXPECT_FALSE(fs::exists(log_));
  }
}

// "Apps & features" runs the quiet uninstall string; asked to, the player's data goes too.
TEST_F(Installer, UninstallRemovesTheProgramAndKeepsTheDataUnlessAsked) {
  const struct {
    const char* flags;
    bool dataKept;
  } cases[] = {{"", true}, {"/REMOVEDATA", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_EQ(install("0.3.2", {"/S"}), 0);
    writePlayersData();
    const std::set<std::string> data = without(wine_->files(), original_);
    const auto entry = wine_->userKey(kUninstallKey);
    ASSERT_EQ(entry.count("QuietUninstallString"), 1u);
    // The entry's command: the quoted uninstaller, then "/S".
    const std::string command = entry.at("QuietUninstallString");
    const std::size_t close = command.find('"', 1);
    ASSERT_TRUE(command[0] == '"' && close != std::string::npos) << command;
    std::vector<std::string> args = {command.substr(1, close - 1), "/S"};
    EXPECT_EQ(command.substr(close + 1), " /S");
    if (*c.flags != 0) args.emplace_back(c.flags);
    ASSERT_EQ(wine_->run(args), 0);

    std::set<std::string> left = original_;
    if (c.dataKept) {
      for (const std::string& file : data) {
        if (installedFiles().count(file) == 0) left.insert(file);
      }
    }
    EXPECT_EQ(wine_->files(), left);
    EXPECT_FALSE(fs::exists(programs_)) << "the install folder goes";
    EXPECT_EQ(fs::exists(data_), c.dataKept);
    EXPECT_EQ(fs::exists(data_.parent_path()), c.dataKept) << "the maker's folder, emptied";
    EXPECT_TRUE(wine_->userKey(kUninstallKey).empty());
    fs::remove_all(data_.parent_path());
  }
}

// The installer carries the program's version block (the values pellora.rc is made with) and
// every image of the program's icon.
TEST(InstallerFile, CarriesTheProgramsVersionBlockAndIcon) {
  const std::string setup = readBytes(installer("0.3.3"));
  ASSERT_FALSE(setup.empty());
  // The strings of the program's version block, from its resource script.
  const std::string rc = readBytes(PELLORA_PROGRAM_RC);
  const std::regex value(R"re(VALUE "(\w+)", "([^"]*)")re");
  std::map<std::string, std::string> block;
  for (auto it = std::sregex_iterator(rc.begin(), rc.end(), value); it != std::sregex_iterator();
       ++it)
    block[(*it)[1]] = (*it)[2];
  ASSERT_EQ(block.size(), 8u) << rc;
  block["FileVersion"] = block["ProductVersion"] = "0.3.3";  // this installer's version
  block["OriginalFilename"] = "pellora-0.3.3-setup.exe";
  for (const auto& [key, text] : block)
    EXPECT_EQ(testing::versionString(setup, key), text) << key;
  const auto numbers = testing::numericVersions(setup);
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->file, (std::array<int, 4>{0, 3, 3, 0}));
  EXPECT_EQ(numbers->product, (std::array<int, 4>{0, 3, 3, 0}));

  // Every image of the icon file, byte for byte.
  const std::string icon = readBytes(PELLORA_ICON_FILE);
  ASSERT_GE(icon.size(), 6u);
  const auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(icon[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(icon[at + 1])) << 8;
  };
  const std::uint32_t count = word(4);
  EXPECT_EQ(count, 7u) << "16, 24, 32, 48, 64, 128 and 256 px";
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t size = word(entry + 8) | word(entry + 10) << 16;
    const std::uint32_t offset = word(entry + 12) | word(entry + 14) << 16;
    ASSERT_LE(offset + size, icon.size());
    EXPECT_NE(setup.find(icon.substr(offset, size)), std::string::npos) << "image " << i;
  }
}

}  // namespace
}  // namespace pellora::packaging
