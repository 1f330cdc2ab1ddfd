# Included by every folder that packs files into an asset store; the packer itself is the
# target pellora-embed (tools/embed), which may be defined after the folder that uses it.
include_guard(GLOBAL)

# pellora_embed_assets(OUT_CPP FUNCTION NAME ENTRIES "STOREPATH=FILE"...): generates OUT_CPP,
# defining `pellora::AssetTable NAME()` over the listed files.
function(pellora_embed_assets out_cpp)
  cmake_parse_arguments(E "" "FUNCTION" "ENTRIES" ${ARGN})
  set(list_file ${out_cpp}.list)
  string(REPLACE ";" "\n" list_text "${E_ENTRIES}")
  file(WRITE ${list_file}.new "${list_text}\n")
  file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
  set(files)
  foreach(entry IN LISTS E_ENTRIES)
    string(FIND "${entry}" "=" eq)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 file)
    list(APPEND files ${file})
  endforeach()
  add_custom_command(
    OUTPUT ${out_cpp}
    COMMAND pellora-embed --list ${list_file} --out ${out_cpp} --function ${E_FUNCTION}
    DEPENDS pellora-embed ${list_file} ${files}
    COMMENT "Packing ${E_FUNCTION}"
    VERBATIM)
endfunction()
