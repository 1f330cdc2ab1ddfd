// A store whose reads can be made to fail, as a file held by another program past the
// store's wait does; writes still land, so a test sees anything written over the player's
// data.
#pragma once

#include <string>
#include <string_view>

#include "platform/store/key_value_store.h"

namespace pellora::testing_support {

class UnreadableStore final : public KeyValueStore {
 public:
  StoreRead read(std::string_view key) override {
    ++reads;
    return failReads ? StoreRead::unreadable() : inner.read(key);
  }
  bool set(std::string_view key, std::string_view value) override {
    ++writes;
    return inner.set(key, value);
  }
  bool remove(std::string_view key) override {
    ++writes;
    return inner.remove(key);
  }
  bool anyKeyEndsWith(std::string_view suffix) override { return inner.anyKeyEndsWith(suffix); }

  bool failReads = true;  // every read fails while set
  int reads = 0;
  int writes = 0;     // sets and removals asked for
  MemoryStore inner;  // what the file holds; tests fill and read it directly
};

}  // namespace pellora::testing_support
