#include "assets/asset_store.h"

namespace pellora {

AssetTable embeddedAssetTable();  // generated at build time by pellora-embed

AssetStore embeddedAssets() {
  return AssetStore(embeddedAssetTable());
}

}  // namespace pellora
