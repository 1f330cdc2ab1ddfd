// KeptSurfaces: the toolkit's caches of pixels (shadow masks, backdrops, elements' rasters)
// share one way of keeping them. Each entry is held by value (its surfaces in counted
// handles, so nothing is freed by hand), with its size in bytes, when it was last used and
// which owners (layers) used it:
//
//   - the bytes kept never pass the budget, except by a single entry larger than the whole
//     budget, which is kept alone: the least recently used entries go first;
//   - release(owner) drops every entry only that owner used, so a closed card holds no
//     pixels; entries another owner also used stay for it. Owner 0 is nobody in particular
//     (tests, tools): its entries go only by the budget or clear();
//   - releaseUnusedSince(owner, mark) does the same for the entries not used since `mark`
//     (taken with now()): after an owner painted all it shows, what it did not use then is
//     what it no longer shows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace pellora::ui {

using CacheOwner = std::uint64_t;

template <typename Key, typename Value>
class KeptSurfaces {
 public:
  explicit KeptSurfaces(std::size_t budget) : budget_(budget) {}

  // The entry, marked as used now by `owner`; null when none is kept.
  [[nodiscard]] const Value* find(const Key& key, CacheOwner owner) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    touch(it->second, owner);
    return &it->second.value;
  }

  // Keeps `value` of `bytes` for `owner` (replacing an entry with the same key), first
  // dropping the least recently used entries until it fits the budget.
  const Value& keep(const Key& key, Value value, std::size_t bytes, CacheOwner owner) {
    if (const auto it = entries_.find(key); it != entries_.end()) drop(it);
    while (!entries_.empty() && bytes_ + bytes > budget_)
      drop(std::ranges::min_element(entries_, {}, [](const auto& kv) { return kv.second.used; }));
    ++made_;
    bytes_ += bytes;
    Entry& e = entries_.emplace(key, Entry{std::move(value), bytes, 0, {}}).first->second;
    touch(e, owner);
    return e.value;
  }

  // Takes the entry out of the cache (to be drawn over and kept again).
  [[nodiscard]] std::optional<Value> take(const Key& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    std::optional<Value> value(std::move(it->second.value));
    drop(it);
    return value;
  }

  // Drops what only `owner` used; what others used too stays for them.
  void release(CacheOwner owner) { releaseUnusedSince(owner, clock_); }

  // The use clock: entries used from now on are marked later than this.
  [[nodiscard]] std::uint64_t now() const { return clock_; }

  // Drops `owner` from the entries not used since `mark`; those no other owner used go.
  void releaseUnusedSince(CacheOwner owner, std::uint64_t mark) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      std::vector<CacheOwner>& owners = it->second.owners;
      const auto mine = std::ranges::find(owners, owner);
      if (it->second.used > mark || mine == owners.end()) {
        ++it;
        continue;
      }
      owners.erase(mine);
      it = owners.empty() ? drop(it) : std::next(it);
    }
  }

  void clear() {
    entries_.clear();
    bytes_ = 0;
  }

  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] std::size_t bytes() const { return bytes_; }
  [[nodiscard]] std::size_t budget() const { return budget_; }
  [[nodiscard]] std::size_t made() const { return made_; }  // entries kept so far

 private:
  struct Entry {
    Value value;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
    std::vector<CacheOwner> owners;  // usually one
  };
  using Map = std::map<Key, Entry>;

  void touch(Entry& e, CacheOwner owner) {
    e.used = ++clock_;
    if (std::ranges::find(e.owners, owner) == e.owners.end()) e.owners.push_back(owner);
  }

  typename Map::iterator drop(typename Map::iterator it) {
    bytes_ -= it->second.bytes;
    return entries_.erase(it);
  }

  std::size_t budget_;
  std::size_t bytes_ = 0;
  Map entries_;
  std::uint64_t clock_ = 0;
  std::size_t made_ = 0;
};

}  // namespace pellora::ui
