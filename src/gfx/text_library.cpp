/*
 * Opens the five shared libraries of the text stack at run time and fills one table of function
 * pointers from them. Loading is all or nothing: the caller gets either handles and a complete
 * table together, or no table and an error text. The libraries are opened first, then bound group
 * by group, and the first failure stops the rest. One process-wide result is made on first use and
 * kept; a direct call to the loader makes a separate one.
 */
#include "gfx/text_library.h"

#include "platform/dynlib/shared_library.h"

namespace pellora::gfx {

// The table's pointers lead into these libraries, so both live in one object and share one
// lifetime.
struct TextLibraries::Loaded {
  dynlib::SharedLibrary glib, gobject, pango, pangoft2, pangocairo;
  TextApi api{};
};

namespace {

// Expands to code that uses a variable named `api`, so each function using it needs a TextApi
// under that name.
#define PELLORA_BIND(library, function) PELLORA_BIND_FUNCTION(library, api, function)

// The && chain stops at the first function that fails to bind, leaving the later entries null; the
// table is usable only if every bind function returns true.
bool bindGlib(dynlib::SharedLibrary& glib, dynlib::SharedLibrary& gobject, TextApi& api) {
  return PELLORA_BIND(glib, g_free) && PELLORA_BIND(glib, g_utf8_make_valid) &&
         PELLORA_BIND(glib, g_utf8_validate) && PELLORA_BIND(gobject, g_object_ref) &&
         PELLORA_BIND(gobject, g_object_unref) && PELLORA_BIND(gobject, g_type_check_instance_is_a);
}

bool bindPango(dynlib::SharedLibrary& pango, TextApi& api) {
  return PELLORA_BIND(pango, pango_attr_foreground_alpha_new) &&
         PELLORA_BIND(pango, pango_attr_foreground_new) &&
         PELLORA_BIND(pango, pango_attr_letter_spacing_new) &&
         PELLORA_BIND(pango, pango_attr_line_height_new_absolute) &&
         PELLORA_BIND(pango, pango_attr_list_insert) && PELLORA_BIND(pango, pango_attr_list_new) &&
         PELLORA_BIND(pango, pango_attr_list_splice) &&
         PELLORA_BIND(pango, pango_attr_list_unref) &&
         PELLORA_BIND(pango, pango_attr_text_transform_new) &&
         PELLORA_BIND(pango, pango_attr_underline_new) &&
         PELLORA_BIND(pango, pango_attr_weight_new) &&
         PELLORA_BIND(pango, pango_context_set_round_glyph_positions) &&
         PELLORA_BIND(pango, pango_font_description_free) &&
         PELLORA_BIND(pango, pango_font_description_new) &&
         PELLORA_BIND(pango, pango_font_description_set_absolute_size) &&
         PELLORA_BIND(pango, pango_font_description_set_family_static) &&
         PELLORA_BIND(pango, pango_font_description_set_weight) &&
         PELLORA_BIND(pango, pango_font_map_create_context) &&
         PELLORA_BIND(pango, pango_layout_get_baseline) &&
         PELLORA_BIND(pango, pango_layout_get_extents) &&
         PELLORA_BIND(pango, pango_layout_get_line_count) &&
         PELLORA_BIND(pango, pango_layout_get_pixel_extents) &&
         PELLORA_BIND(pango, pango_layout_get_text) &&
         PELLORA_BIND(pango, pango_layout_index_to_pos) && PELLORA_BIND(pango, pango_layout_new) &&
         PELLORA_BIND(pango, pango_layout_set_alignment) &&
         PELLORA_BIND(pango, pango_layout_set_attributes) &&
         PELLORA_BIND(pango, pango_layout_set_font_description) &&
         PELLORA_BIND(pango, pango_layout_set_line_spacing) &&
         PELLORA_BIND(pango, pango_layout_set_text) &&
         PELLORA_BIND(pango, pango_layout_set_width) &&
         PELLORA_BIND(pango, pango_layout_set_wrap) &&
         PELLORA_BIND(pango, pango_layout_xy_to_index);
}

// The fontconfig font map functions come from pangoft2, the Cairo ones from pangocairo.
bool bindPangoCairo(dynlib::SharedLibrary& pangoft2, dynlib::SharedLibrary& pangocairo,
                    TextApi& api) {
  return PELLORA_BIND(pangoft2, pango_fc_font_map_get_type) &&
         PELLORA_BIND(pangoft2, pango_fc_font_map_set_config) &&
         PELLORA_BIND(pangocairo, pango_cairo_context_set_font_options) &&
         PELLORA_BIND(pangocairo, pango_cairo_font_map_new) &&
         PELLORA_BIND(pangocairo, pango_cairo_font_map_new_for_font_type) &&
         PELLORA_BIND(pangocairo, pango_cairo_layout_path) &&
         PELLORA_BIND(pangocairo, pango_cairo_show_layout);
}

#undef PELLORA_BIND

// The first error among the libraries, in the order they were loaded and bound.
std::string firstError(std::initializer_list<const dynlib::SharedLibrary*> libraries) {
  for (const dynlib::SharedLibrary* library : libraries)
    if (!library->error().empty()) return library->error();
  // Reached only when no library has an error text of its own, so the message is never left blank.
  return "the text library is incomplete";
}

}  // namespace

TextLibraryNames builtTextLibraries() {
  // Positional: the order must match the fields of TextLibraryNames. All are strings, so a swap
  // would still compile.
  return {PELLORA_GLIB_LIBRARY, PELLORA_GOBJECT_LIBRARY, PELLORA_PANGO_LIBRARY,
          PELLORA_PANGOFT2_LIBRARY, PELLORA_PANGOCAIRO_LIBRARY};
}

TextLibraries loadTextLibraries(const TextLibraryNames& names) {
  auto loaded = std::make_shared<TextLibraries::Loaded>();
  TextLibraries::Loaded& l = *loaded;
  l.glib = dynlib::SharedLibrary(names.glib);
  l.gobject = dynlib::SharedLibrary(names.gobject);
  l.pango = dynlib::SharedLibrary(names.pango);
  l.pangoft2 = dynlib::SharedLibrary(names.pangoft2);
  l.pangocairo = dynlib::SharedLibrary(names.pangocairo);
  // All five must be open before any function is looked up: with pangocairo absent, not even
  // g_free is bound.
  const bool whole = l.glib.loaded() && l.gobject.loaded() && l.pango.loaded() &&
                     l.pangoft2.loaded() && l.pangocairo.loaded() &&
                     bindGlib(l.glib, l.gobject, l.api) && bindPango(l.pango, l.api) &&
                     bindPangoCairo(l.pangoft2, l.pangocairo, l.api);
  if (!whole) {
    // The message is built while the libraries still exist; the partly filled table is then
    // dropped with them.
    return {nullptr, "the text library could not be loaded: " +
                         firstError({&l.glib, &l.gobject, &l.pango, &l.pangoft2, &l.pangocairo})};
  }
  return {std::move(loaded), {}};
}

// The pointer stays valid only while some copy of this TextLibraries keeps the shared object
// alive.
const TextApi* TextLibraries::api() const {
  return loaded ? &loaded->api : nullptr;
}

const TextLibraries& textLibraries() {
  // Made once and never destroyed, so the libraries stay loaded until the process has ended.
  static const auto* libraries = new TextLibraries(loadTextLibraries(builtTextLibraries()));
  // A failed load is kept too: later calls return the same error without trying again.
  return *libraries;
}

}  // namespace pellora::gfx
