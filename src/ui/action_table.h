// ActionTable: what a part runs for each action its buttons carry, as one table whose rows
// are named by the part's action constants. Every name the part's screens use has its row, so
// a button named wrong is a fault, not a press that silently does nothing: it stops Debug and
// sanitizer builds (PELLORA_ASSERT); release builds run nothing and say so by the result.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/check.h"
#include "ui/element.h"

namespace pellora::ui {

template <typename Target>
class ActionTable {
 public:
  using Step = void (*)(Target& target, const std::string& argument);
  struct Row {
    std::string_view name;
    Step step;
  };

  // Each name once.
  ActionTable(std::initializer_list<Row> rows) : rows_(rows) {
    for (auto a = rows_.begin(); a != rows_.end(); ++a)
      for (auto b = a + 1; b != rows_.end(); ++b)
        PELLORA_ASSERT(a->name != b->name, "an action named in two rows");
  }

  // Runs the row of the action's name with its argument; false when no row has that name.
  bool run(Target& target, const Action& action) const {
    for (const Row& row : rows_) {
      if (row.name == action.name) {
        row.step(target, action.argument);
        return true;
      }
    }
    PELLORA_ASSERT(false, "an action without a row in its table");
    return false;
  }

  // Whether a row has this name (for a part that is handed names meant for others too).
  [[nodiscard]] bool has(std::string_view name) const {
    for (const Row& row : rows_)
      if (row.name == name) return true;
    return false;
  }

  [[nodiscard]] std::vector<std::string_view> names() const {
    std::vector<std::string_view> out;
    for (const Row& row : rows_)
      out.push_back(row.name);
    return out;
  }

 private:
  std::vector<Row> rows_;
};

}  // namespace pellora::ui
