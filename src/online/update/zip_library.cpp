/*
 * Fills the table of libzip functions through the shared-library loader, for the library name the
 * caller gives.
 */
#include "online/update/zip_library.h"

namespace pellora::online {

namespace {

#define PELLORA_BIND(function) PELLORA_BIND_FUNCTION(library, table, function)

std::string fillZip(dynlib::SharedLibrary& library, ZipApi& table) {
  // The chain stops at the first function that cannot be bound and returns the library's error; an
  // empty text means the table is complete.
  const bool whole = PELLORA_BIND(zip_discard) && PELLORA_BIND(zip_fclose) &&
                     PELLORA_BIND(zip_fopen_index) && PELLORA_BIND(zip_fread) &&
                     PELLORA_BIND(zip_get_num_entries) && PELLORA_BIND(zip_open) &&
                     PELLORA_BIND(zip_stat_index) && PELLORA_BIND(zip_stat_init);
  return whole ? std::string() : library.error();
}

#undef PELLORA_BIND

}  // namespace

dynlib::LoadedTable<ZipApi> loadZip(const std::string& name) {
  return dynlib::loadTable<ZipApi>(name, &fillZip);
}

}  // namespace pellora::online
