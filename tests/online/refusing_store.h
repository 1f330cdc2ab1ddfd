// A store that reads nothing and refuses every write: a data folder gone bad.
#pragma once

#include "platform/store/key_value_store.h"

namespace pellora::online::testing {

class RefusingStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view) override { return std::nullopt; }
  bool set(std::string_view, std::string_view) override { return false; }
  bool remove(std::string_view) override { return false; }
  bool anyKeyEndsWith(std::string_view) override { return false; }
};

}  // namespace pellora::online::testing
