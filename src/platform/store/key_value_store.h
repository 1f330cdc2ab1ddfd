// KeyValueStore: the persistent store of text keys and text values that every record of the
// game is kept in. Failures never surface as errors: an unreadable store reads as empty and a
// failed write is reported by its result only, so play goes on with what is in memory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The value under `key`; none when absent or when the store cannot be read.
  [[nodiscard]] virtual std::optional<std::string> get(std::string_view key) = 0;
  // Writes one value in its own transaction; false when it could not be written.
  virtual bool set(std::string_view key, std::string_view value) = 0;
  // Deletes `key`; true when the store is unchanged or now lacks it, false on a failed write.
  virtual bool remove(std::string_view key) = 0;
  // Whether any key ends with `suffix` (the meta layer's debug switch is any "*.debug" key).
  [[nodiscard]] virtual bool anyKeyEndsWith(std::string_view suffix) = 0;
};

// A store held in memory only: for headless runs and tests.
class MemoryStore final : public KeyValueStore {
 public:
  [[nodiscard]] std::optional<std::string> get(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool set(std::string_view key, std::string_view value) override {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
  }
  bool remove(std::string_view key) override {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
  }
  [[nodiscard]] bool anyKeyEndsWith(std::string_view suffix) override {
    for (const auto& entry : values_)
      if (entry.first.ends_with(suffix)) return true;
    return false;
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace pellora
