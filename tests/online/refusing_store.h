// A store whose every read fails and that refuses every write: a data folder gone bad.
#pragma once

#include "platform/store/key_value_store.h"

namespace pellora::online::testing {

class RefusingStore final : public KeyValueStore {
 public:
  StoreRead read(std::string_view) override { return StoreRead::unreadable(); }
  bool set(std::string_view, std::string_view) override { return false; }
  bool remove(std::string_view) override { return false; }
  bool anyKeyEndsWith(std::string_view) override { return false; }
};

}  // namespace pellora::online::testing
