// A fresh wine prefix for one test: a copy of a prefix booted once in the build folder (booting
// one takes tens of seconds), made with hard links but for the registry files, which wine
// rewrites. Programs run with the menu builder off, so nothing reaches the desktop of the
// machine's own user.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pellora::packaging::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

class WinePrefix {
 public:
  // A fresh prefix at `folder` (anything there before is removed), copied from the booted
  // prefix at `booted`, which is made first when missing.
  WinePrefix(const std::filesystem::path& booted, const std::filesystem::path& folder);
  // Ends every program still running in the prefix.
  ~WinePrefix();
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  // Runs `args` (a program, then its arguments) under wine on a virtual display and waits for
  // it and for every program it started, 2 minutes at most; the program's exit status (124
  // when it was stopped, -1 when wine failed).
  int run(const std::vector<std::string>& args, const Environment& env = {}) const;
  // Starts `args` under wine without waiting for it; when it ends, its exit status is written
  // to `statusFile` when one is named.
  void start(const std::vector<std::string>& args, const Environment& env = {},
             const std::filesystem::path& statusFile = {}) const;
  // Waits until no program runs in the prefix.
  void waitIdle() const;
  // Ends every program running in the prefix.
  void endAll() const;

  // drive_c, and the folder of the prefix's one user in it (drive_c/users/NAME).
  [[nodiscard]] std::filesystem::path driveC() const { return folder_ / "drive_c"; }
  [[nodiscard]] std::filesystem::path userFolder() const;
  // The Windows name of a path under drive_c ("C:\users\...").
  [[nodiscard]] std::string windowsPath(const std::filesystem::path& path) const;

  // Every regular file under drive_c, relative to it with "/" between names, but for the
  // user's temporary folder.
  [[nodiscard]] std::set<std::string> files() const;

  // The values of one key of the user's registry hive as wine saved it ("Name" to its text;
  // a number as "dword:N"); empty when there is no such key.
  [[nodiscard]] std::map<std::string, std::string> userKey(const std::string& key) const;
  // Whether any key of the machine's hive (HKLM) names `text`.
  [[nodiscard]] bool machineHiveNames(const std::string& text) const;

 private:
  [[nodiscard]] std::string command(const std::vector<std::string>& args,
                                    const Environment& env) const;

  std::filesystem::path folder_;
};

}  // namespace pellora::packaging::testing
