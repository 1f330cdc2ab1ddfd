// VisitedSet: the solver's set of canonical state keys.
//
// A key is the sorted tube codes of one state, so two states holding the same tubes in any
// order have the same key. The caller supplies a hash of the key (the solver keeps one that
// ignores tube order and updates it per pour); equal hashes are confirmed by comparing keys,
// so the set is exact. Keys live in one flat buffer and the table is open-addressed over it;
// both are kept between searches and cleared by bumping a generation number, so a search
// allocates only when it grows past every earlier one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pellora {

class VisitedSet {
 public:
  // Forgets every key; the keys that follow have `width` codes each.
  void reset(int width);

  // Adds the key; false when it was already there.
  bool insert(std::span<const std::uint64_t> key, std::uint64_t hash);

  [[nodiscard]] int size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t generation = 0;  // the slot is empty unless this is the current generation
    std::uint32_t entry = 0;
  };

  void grow();
  [[nodiscard]] bool sameKey(std::uint32_t entry, std::span<const std::uint64_t> key) const;

  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::vector<std::uint64_t> keys_;  // count_ keys of width_ codes, back to back
  std::uint32_t generation_ = 1;
  int width_ = 0;
  int count_ = 0;
};

}  // namespace pellora
