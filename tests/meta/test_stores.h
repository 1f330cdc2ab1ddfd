// Key-value stores for the meta tests: one that refuses every write, one that cannot be read.
#pragma once

#include <string>

#include "platform/store/key_value_store.h"

namespace pellora::meta::testing {

// Reads like a memory store; every write fails and changes nothing.
class ReadOnlyStore final : public KeyValueStore {
 public:
  StoreRead read(std::string_view key) override { return inner.read(key); }
  bool set(std::string_view, std::string_view) override { return false; }
  bool remove(std::string_view) override { return false; }
  bool anyKeyEndsWith(std::string_view suffix) override { return inner.anyKeyEndsWith(suffix); }
  MemoryStore inner;  // what the store holds; tests fill it directly
};

}  // namespace pellora::meta::testing
