/*
 * Runs Windows programs in wine prefixes of their own by building shell command lines and handing
 * them to std::system. One prefix is booted under a file lock and kept; a WinePrefix is a
 * hard-linked copy of it with registry files of its own. Programs then run to the end or in the
 * background, and the result is read from the Linux side, as files under drive C and as the text
 * of the .reg files. The wineserver holds registry changes in memory for a while, so a key is sure
 * to be on disk only once the server has ended.
 */
#include "wine_prefix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pellora::packaging::testing {

namespace fs = std::filesystem;

namespace {

// The texts one after the other.
template <typename... Parts>
std::string cat(const Parts&... parts) {
  std::string out;
  ((out += parts), ...);
  return out;
}

// One argument for the shell, in single quotes.
std::string shellWord(const std::string& text) {
  // A quote inside closes the word, adds an escaped quote and opens it again: it's becomes
  // 'it'\''s'.
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The command's exit status, or -1 when it could not be started or a signal ended it.
int shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The variables every wine start gets: the prefix, no debug output, no menu entries or
// desktop files written for the machine's user, no offer to install wine's browser or .NET.
std::string wineEnvironment(const fs::path& prefix) {
  return cat("WINEPREFIX=", shellWord(prefix.string()),
             " WINEDEBUG=-all WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree,mshtml='");
}

// Boots a prefix at `booted` unless one is there; one test program at a time.
void ensureBooted(const fs::path& booted) {
  fs::create_directories(booted.parent_path());
  // The lock lies beside the prefix because remove_all below would delete it from inside.
  // O_CLOEXEC keeps a wineserver started here from inheriting the descriptor and holding the lock
  // after the close.
  const fs::path lockFile = booted.string() + ".lock";
  const int lock = ::open(lockFile.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
    throw std::runtime_error("cannot lock " + lockFile.string());
  // Written last, so a boot that was cut short has no marker and is begun again from an empty
  // folder.
  const fs::path done = booted / "booted";
  if (!fs::exists(done)) {
    fs::remove_all(booted);
    shell(cat(wineEnvironment(booted), " ", shellWord(PELLORA_WINE),
              " wineboot --init >/dev/null 2>&1; ", wineEnvironment(booted), " ",
              shellWord(PELLORA_WINESERVER), " -w"));
    if (!fs::exists(booted / "system.reg") || !fs::exists(booted / "user.reg")) {
      ::close(lock);
      throw std::runtime_error("wine did not make a prefix at " + booted.string());
    }
    std::ofstream(done) << "booted\n";
  }
  ::close(lock);
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A quoted text of a .reg file from `at` (its opening quote), its escapes undone; `at` moves
// past the closing quote.
std::string quoted(const std::string& line, std::size_t& at) {
  // For "a\"b"=1 with `at` 0 this returns a"b and leaves `at` at 6, on the equals sign.
  std::string out;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    out += line[at];
  }
  ++at;
  return out;
}

}  // namespace

WinePrefix::WinePrefix(const fs::path& booted, const fs::path& folder) : folder_(folder) {
  ensureBooted(booted);
  // The target must not exist: cp would otherwise put its copy inside it.
  fs::remove_all(folder_);
  fs::create_directories(folder_.parent_path());
  if (shell(cat("cp -al ", shellWord(booted.string()), " ", shellWord(folder_.string()))) != 0) {
    throw std::runtime_error("cannot copy the booted prefix to " + folder_.string());
  }
  // wine rewrites its registry files: each prefix has its own.
  for (const auto& entry : fs::directory_iterator(booted)) {
    if (entry.path().extension() != ".reg") continue;
    const fs::path copy = folder_ / entry.path().filename();
    // Removing first breaks the hard link; writing to the linked file would change the booted
    // prefix and so the later copies.
    fs::remove(copy);
    fs::copy_file(entry.path(), copy);
  }
}

WinePrefix::~WinePrefix() {
  endAll();
}

std::string WinePrefix::command(const std::vector<std::string>& args,
                                const Environment& env) const {
  std::string out = cat("cd ", shellWord(folder_.string()), " && ", wineEnvironment(folder_));
  // Names go in unquoted, so they must be plain shell names. A name already set by wineEnvironment
  // takes the later value, the caller's.
  for (const auto& [name, value] : env)
    out += cat(" ", name, "=", shellWord(value));
  out += cat(" ", shellWord(PELLORA_WINE));
  for (const std::string& arg : args)
    out += cat(" ", shellWord(arg));
  return out;
}

int WinePrefix::run(const std::vector<std::string>& args, const Environment& env) const {
  // The program's status is saved before the wait for the wineserver, which also covers processes
  // the program left running. The whole line is quoted again as the single argument of sh -c.
  const std::string inside =
      cat(command(args, env), " >/dev/null 2>&1; status=$?; ", wineEnvironment(folder_), " ",
          shellWord(PELLORA_WINESERVER), " -w; exit $status");
  // A program that waits for an answer nobody gives ends after 2 minutes, failing.
  return shell(cat("timeout 120 ", shellWord(PELLORA_XVFB_RUN), " -a sh -c ", shellWord(inside),
                   " 2>/dev/null"));
}

void WinePrefix::start(const std::vector<std::string>& args, const Environment& env,
                       const fs::path& statusFile) const {
  std::string noted;
  if (!statusFile.empty()) {
    // The status is moved into place once written, so whoever polls for the file never reads it
    // empty. The path should be absolute, as the shell has changed to the prefix folder by then.
    const fs::path partial = statusFile.string() + ".partial";
    noted = cat("; echo $? >", shellWord(partial.string()), " && mv ", shellWord(partial.string()),
                " ", shellWord(statusFile.string()));
  }
  shell(cat("(", command(args, env), " >/dev/null 2>&1", noted, ") >/dev/null 2>&1 &"));
}

void WinePrefix::endAll() const {
  shell(cat(wineEnvironment(folder_), " ", shellWord(PELLORA_WINESERVER), " -k >/dev/null 2>&1"));
}

void WinePrefix::waitIdle() const {
  // No time limit here, unlike run(): a program that stays open blocks this call.
  shell(cat(wineEnvironment(folder_), " ", shellWord(PELLORA_WINESERVER), " -w"));
}

fs::path WinePrefix::userFolder() const {
  for (const auto& entry : fs::directory_iterator(driveC() / "users")) {
    if (entry.is_directory() && entry.path().filename() != "Public") return entry.path();
  }
  throw std::runtime_error("the prefix has no user folder");
}

std::string WinePrefix::windowsPath(const fs::path& path) const {
  std::string out = "C:";
  for (const auto& part : fs::relative(path, driveC()))
    out += cat("\\", part.string());
  return out;
}

std::set<std::string> WinePrefix::files() const {
  const fs::path temporary = userFolder() / "Temp";
  std::set<std::string> out;
  for (auto it = fs::recursive_directory_iterator(driveC());
       it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == temporary) {
      // Takes effect at the next increment, so the folder's contents are passed over.
      it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, hence the second test.
    if (it->is_regular_file() && !it->is_symlink()) {
      out.insert(fs::relative(it->path(), driveC()).generic_string());
    }
  }
  return out;
}

std::map<std::string, std::string> WinePrefix::userKey(const std::string& key) const {
  // The file doubles the backslashes in key names, so the key is given here with single ones. A
  // missing key gives an empty map.
  std::string header = "[";
  for (char c : key)
    header += c == '\\' ? std::string("\\\\") : std::string(1, c);
  header += "]";
  std::map<std::string, std::string> values;
  std::istringstream in(readText(folder_ / "user.reg"));
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // After the bracket the line may end or go on with a space and a number.
      inside = line.compare(0, header.size(), header) == 0 &&
               (line.size() == header.size() || line[header.size()] == ' ');
      continue;
    }
    if (!inside || line.empty() || line[0] != '"') continue;
    std::size_t at = 0;
    const std::string name = quoted(line, at);
    if (at >= line.size() || line[at] != '=') continue;
    ++at;
    if (at < line.size() && line[at] == '"') {
      values[name] = quoted(line, at);
    } else if (line.compare(at, 6, "dword:") == 0) {
      // Hexadecimal in the file, decimal in the result: dword:0000000a becomes dword:10.
      values[name] = "dword:" + std::to_string(std::stoul(line.substr(at + 6), nullptr, 16));
    } else {
      values[name] = line.substr(at);
    }
  }
  return values;
}

bool WinePrefix::machineHiveNames(const std::string& text) const {
  std::istringstream in(readText(folder_ / "system.reg"));
  std::string line;
  while (std::getline(in, line)) {
    // Only key names are searched, as the file spells them: a backslash in `text` must already be
    // doubled, unlike in userKey().
    if (!line.empty() && line[0] == '[' && line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace pellora::packaging::testing
