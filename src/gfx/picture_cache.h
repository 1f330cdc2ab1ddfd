// PictureCache: pictures of the asset store, decoded on first use and kept.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "assets/asset_store.h"
#include "gfx/picture.h"

namespace pellora::gfx {

class PictureCache {
 public:
  explicit PictureCache(AssetStore store) : store_(store) {}

  // The picture at a store path; "./art/x.webp" and "art/x.webp" name "/art/x.webp". Empty
  // (and remembered as such) when the path is unknown or its file does not decode.
  const Picture& get(std::string_view path);

  [[nodiscard]] std::size_t size() const { return pictures_.size(); }
  void clear() { pictures_.clear(); }

 private:
  AssetStore store_;
  std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace pellora::gfx
