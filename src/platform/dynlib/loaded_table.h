// Tables of a library's functions, filled once per library name for the whole process: the
// first caller loads the library (on its own thread) and every later one, on any thread, gets
// the same table or the same error. The libraries are never unloaded: the ones loaded this way
// keep process-wide state (allocators, handlers, threads) that must outlive every user.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/dynlib/shared_library.h"

namespace pellora::dynlib {

template <typename Table>
struct LoadedTable {
  const Table* table = nullptr;  // null when the library or one of its functions is missing
  std::string error;
};

// Loads library `name` once and hands it to `fill`, which binds every function of a Table
// (and may set the library up); it answers an error text, empty when the table is whole.
template <typename Table>
LoadedTable<Table> loadTable(const std::string& name,
                             std::string (*fill)(SharedLibrary& library, Table& table)) {
  struct Entry {
    SharedLibrary library;
    Table table{};
    std::string error;
  };
  static std::mutex mutex;
  // Made once and never destroyed, so the libraries stay loaded until the process has ended.
  static auto* entries = new std::map<std::string, Entry>();
  std::lock_guard lock(mutex);
  auto [it, fresh] = entries->try_emplace(name);
  Entry& entry = it->second;
  if (fresh) {
    entry.library = SharedLibrary(name);
    entry.error = entry.library.loaded() ? fill(entry.library, entry.table) : entry.library.error();
  }
  if (!entry.error.empty()) return {nullptr, entry.error};
  return {&entry.table, {}};
}

}  // namespace pellora::dynlib
