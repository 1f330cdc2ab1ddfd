/*
 * Normalises a store path, looks it up and decodes the file on a miss. Failures are kept as empty
 * pictures, so a bad path is read once until clear(); map nodes keep returned references valid
 * until then.
 */
#include "gfx/picture_cache.h"

namespace pellora::gfx {
namespace {

// "./art/x.webp", "art/x.webp" and "/art/x.webp" all name "/art/x.webp".
std::string storePath(std::string_view path) {
  if (path.starts_with("./")) path.remove_prefix(1);
  std::string out;
  if (!path.starts_with('/')) out.push_back('/');
  out.append(path);
  return out;
}

}  // namespace

const Picture& PictureCache::get(std::string_view path) {
  std::string file = storePath(path);
  if (auto it = pictures_.find(file); it != pictures_.end()) return it->second;
  Picture picture;
  if (const auto bytes = store_.read(file)) picture = Picture::decode(*bytes);
  return pictures_.emplace(std::move(file), std::move(picture)).first->second;
}

}  // namespace pellora::gfx
