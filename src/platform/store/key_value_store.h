// KeyValueStore: the persistent store of text keys and text values that every record of the
// game is kept in. Failures never surface as errors: a read tells an absent key from a store
// that could not be read, and a failed write is reported by its result only, so play goes on
// with what is in memory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// What one read of the store found: the value, none when the key is absent, or a failed read.
struct StoreRead {
  std::optional<std::string> value;  // the text under the key; none when absent or not read
  bool failed = false;  // the store could not be read: whether the key is there is not known

  [[nodiscard]] static StoreRead unreadable() { return {std::nullopt, true}; }
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // Reads `key`. A record whose read failed must not be written over from defaults: the
  // player's data may still be there.
  [[nodiscard]] virtual StoreRead read(std::string_view key) = 0;
  // The value under `key`; none when absent or when the store cannot be read. For records
  // that fall back to their defaults either way.
  [[nodiscard]] std::optional<std::string> get(std::string_view key) { return read(key).value; }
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
  [[nodiscard]] StoreRead read(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    return {it->second};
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
