// libzip, loaded when a release archive is first opened rather than with the program: release
// archives are only read when an update is installed. The table holds the functions the
// archive code calls, typed from libzip's own header.
#pragma once

#include <zip.h>

#include <string>

#include "platform/dynlib/loaded_table.h"

namespace pellora::online {

struct ZipApi {
  decltype(&::zip_discard) zip_discard;
  decltype(&::zip_fclose) zip_fclose;
  decltype(&::zip_fopen_index) zip_fopen_index;
  decltype(&::zip_fread) zip_fread;
  decltype(&::zip_get_num_entries) zip_get_num_entries;
  decltype(&::zip_open) zip_open;
  decltype(&::zip_stat_index) zip_stat_index;
  decltype(&::zip_stat_init) zip_stat_init;
};

// Loads libzip under `name` once for the process.
[[nodiscard]] dynlib::LoadedTable<ZipApi> loadZip(const std::string& name);

}  // namespace pellora::online
