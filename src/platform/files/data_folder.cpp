/*
 * Chooses the data folder; an override from the environment wins and is returned without being
 * created or checked.
 */
#include "platform/files/data_folder.h"

#include "platform/files/known_folders.h"
#include "platform/files/utf8_path.h"

namespace pellora {

std::optional<std::filesystem::path> ownDataFolder() {
  if (auto custom = environmentPath("PELLORA_DATA_DIR")) return custom;
  return localDataFolder(kDataMaker, kDataProduct);
}

}  // namespace pellora
