/*
 * Looks files up by binary search over the sorted entries of the generated table and inflates a
 * body only when its bytes are asked for. The lookups by exact path share one search, while the
 * font lookup scans the run of entries behind a prefix. Paths handed out are views into the
 * table's own text, so they stay valid only as long as that data.
 */
#include "assets/asset_store.h"

#include <brotli/decode.h>

#include <algorithm>

namespace pellora {

const AssetEntry* AssetStore::find(std::string_view path) const {
  const auto entries = table_.entries;
  auto it = std::lower_bound(entries.begin(), entries.end(), path,
                             [](const AssetEntry& e, std::string_view p) { return e.path < p; });
  // The search stops at the first path not less than the wanted one, so an unknown path lands on
  // its neighbour and must be compared.
  if (it == entries.end() || it->path != path) return nullptr;
  return &*it;
}

bool AssetStore::contains(std::string_view path) const {
  return find(path) != nullptr;
}

std::optional<std::uint32_t> AssetStore::bodyOf(std::string_view path) const {
  const AssetEntry* entry = find(path);
  if (!entry) return std::nullopt;
  return entry->body;
}

std::optional<std::string> AssetStore::read(std::string_view path) const {
  const AssetEntry* entry = find(path);
  if (!entry || entry->body >= table_.bodies.size()) return std::nullopt;
  const AssetBody& body = table_.bodies[entry->body];
  // Widened before adding, so offset plus size can't wrap at 32 bits where size_t is wider.
  if (std::size_t{body.offset} + body.size > table_.blob.size()) return std::nullopt;

  std::string out(body.rawSize, '\0');
  std::size_t outSize = out.size();
  // outSize goes in as the room available and comes back as the bytes written; a body shorter than
  // rawSize is refused as well.
  const auto result = BrotliDecoderDecompress(body.size, table_.blob.data() + body.offset, &outSize,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || outSize != body.rawSize) return std::nullopt;
  return out;
}

std::vector<std::string_view> AssetStore::paths() const {
  std::vector<std::string_view> out;
  out.reserve(table_.entries.size());
  for (const AssetEntry& e : table_.entries)
    out.push_back(e.path);
  return out;
}

std::optional<std::string_view> AssetStore::fredokaPath(int weight, std::string_view format) const {
  // "/assets/fredoka-latin-600-normal-<digest>.woff2"
  std::string prefix = "/assets/fredoka-latin-";
  prefix.append(std::to_string(weight)).append("-normal-");
  std::string suffix(1, '.');
  suffix.append(format);
  const auto entries = table_.entries;
  auto it = std::lower_bound(entries.begin(), entries.end(), std::string_view(prefix),
                             [](const AssetEntry& e, std::string_view p) { return e.path < p; });
  // Sorting keeps all paths with this prefix side by side, so the first one without it ends the
  // scan.
  for (; it != entries.end() && it->path.starts_with(prefix); ++it) {
    const std::string_view rest = it->path.substr(prefix.size());
    // The digest holds no dot, so "x.woff2" is not taken for a ".woff" file.
    if (rest.ends_with(suffix) && rest.find('.') == rest.size() - suffix.size()) return it->path;
  }
  return std::nullopt;
}

}  // namespace pellora
