// Finding elements in a tree: for tests, and for parts that extend a tree another part built
// (the hub adding its buttons to a results card). Depth first, in paint order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/element.h"

namespace pellora::ui {

using Match = std::function<bool(const Element&)>;

[[nodiscard]] const Element* findFirst(const Element& root, const Match& match);
[[nodiscard]] Element* findFirst(Element& root, const Match& match);
[[nodiscard]] std::vector<const Element*> findAll(const Element& root, const Match& match);

// Matchers.
[[nodiscard]] Match withText(std::string_view text);  // a text element showing exactly this
[[nodiscard]] Match withAction(std::string_view name,
                               std::optional<std::string_view> argument = std::nullopt);
[[nodiscard]] Match withLabel(std::string_view label);  // accessible name
[[nodiscard]] Match withName(std::string_view name);
[[nodiscard]] Match withTag(std::string_view tag);

// Shortcuts for the matchers above; none when absent.
[[nodiscard]] const Element* findByText(const Element& root, std::string_view text);
[[nodiscard]] const Element* findByAction(const Element& root, std::string_view name,
                                          std::optional<std::string_view> argument = {});
[[nodiscard]] const Element* findByLabel(const Element& root, std::string_view label);
[[nodiscard]] const Element* findByName(const Element& root, std::string_view name);

// Every text of the subtree in paint order, one per line.
[[nodiscard]] std::string allText(const Element& root);

}  // namespace pellora::ui
