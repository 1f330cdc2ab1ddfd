// AssetStore: the game's files, compiled into the program at build time.
//
//   AssetTable      the constant data the build generates: paths, bodies, one blob
//   AssetStore      lookup by exact path; bodies are Brotli-compressed and inflated on request
//   embeddedAssets  the store of this program (fonts, art, logo)
//
// Paths begin with "/" and compare exactly (case-sensitive). Paths whose files are identical
// share one stored body. The store never allocates except for the bytes a read returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// One path of the store and the index of its body.
struct AssetEntry {
  std::string_view path;
  std::uint32_t body = 0;
};

// One Brotli-compressed body inside the blob.
struct AssetBody {
  std::uint32_t offset = 0;   // into the blob
  std::uint32_t size = 0;     // compressed bytes
  std::uint32_t rawSize = 0;  // bytes after inflating
};

// The generated data. Invariant: entries are sorted by path (byte order) with no repeats and
// every body lies inside the blob; the build checks both.
struct AssetTable {
  std::span<const AssetEntry> entries;
  std::span<const AssetBody> bodies;
  std::span<const unsigned char> blob;
};

// A read-only view over an AssetTable; cheap to copy.
class AssetStore {
 public:
  AssetStore() = default;  // an empty store
  explicit AssetStore(AssetTable table) : table_(table) {}

  [[nodiscard]] bool contains(std::string_view path) const;
  // The file's bytes; none for an unknown path or a body that does not inflate.
  [[nodiscard]] std::optional<std::string> read(std::string_view path) const;
  // Every path, sorted.
  [[nodiscard]] std::vector<std::string_view> paths() const;
  [[nodiscard]] std::size_t pathCount() const { return table_.entries.size(); }
  [[nodiscard]] std::size_t distinctBodies() const { return table_.bodies.size(); }
  // Index of the stored body behind a path; two paths with the same index share one body.
  [[nodiscard]] std::optional<std::uint32_t> bodyOf(std::string_view path) const;

  // The store path of the Fredoka font of a weight (600 or 700) in a format ("woff2" or
  // "woff"), whose name carries a digest of its contents.
  [[nodiscard]] std::optional<std::string_view> fredokaPath(
      int weight, std::string_view format = "woff2") const;

 private:
  [[nodiscard]] const AssetEntry* find(std::string_view path) const;

  AssetTable table_;
};

// The store compiled into this program.
[[nodiscard]] AssetStore embeddedAssets();

}  // namespace pellora
