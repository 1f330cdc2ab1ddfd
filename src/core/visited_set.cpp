/*
 * Stores keys back to back and finds them through a linearly probed hash table, whose slots count
 * only while they carry the current generation. Growth places the slots anew but leaves the keys
 * where they are.
 */
#include "core/visited_set.h"

#include <algorithm>

namespace pellora {

void VisitedSet::reset(int width) {
  width_ = width;
  count_ = 0;
  keys_.clear();
  if (++generation_ == 0) {  // wrapped: stale stamps could look current again
    std::fill(slots_.begin(), slots_.end(), Slot{});
    generation_ = 1;
  }
}

bool VisitedSet::sameKey(std::uint32_t entry, std::span<const std::uint64_t> key) const {
  const std::uint64_t* stored = keys_.data() + static_cast<std::size_t>(entry) * width_;
  return std::equal(key.begin(), key.end(), stored);
}

bool VisitedSet::insert(std::span<const std::uint64_t> key, std::uint64_t hash) {
  // The size is a power of two (1024, then doubled), so the mask stands in for a modulo.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].generation == generation_) {
    if (slots_[i].hash == hash && sameKey(slots_[i].entry, key)) return false;
    i = (i + 1) & mask;
  }
  slots_[i] = Slot{hash, generation_, static_cast<std::uint32_t>(count_)};
  keys_.insert(keys_.end(), key.begin(), key.end());
  ++count_;
  // At most half full, the table has a free slot to end every probe; the 513th key doubles 1024
  // slots.
  if (static_cast<std::size_t>(count_) * 2 > slots_.size()) grow();
  return true;
}

void VisitedSet::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{});
  const std::uint32_t current = generation_;
  // Fresh slots carry generation 0, so 1 marks just those refilled below.
  generation_ = 1;
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.generation != current) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].generation == generation_)
      i = (i + 1) & mask;
    slots_[i] = Slot{slot.hash, generation_, slot.entry};
  }
}

}  // namespace pellora
