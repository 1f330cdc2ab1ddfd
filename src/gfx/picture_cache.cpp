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
  return get(path, 0, 0);
}

const Picture& PictureCache::get(std::string_view path, int width, int height) {
  const std::string file = storePath(path);
  const bool drawing = file.ends_with(".svg");
  std::string key = file;
  if (drawing && (width > 0 || height > 0))
    key.append("@").append(std::to_string(width)).append("x").append(std::to_string(height));
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;

  Picture picture;
  if (const auto bytes = store_.read(file))
    picture = drawing ? Picture::decodeSvg(*bytes, width, height) : Picture::decode(*bytes);
  return pictures_.emplace(std::move(key), std::move(picture)).first->second;
}

}  // namespace pellora::gfx
