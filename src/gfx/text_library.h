// The text stack (Pango with its HarfBuzz, FriBidi and GLib), loaded when the first text engine
// is made rather than with the program: the splash needs no text, so the first frame goes up
// without it. The table holds every function the drawing layer calls, typed from the libraries'
// own headers, so that every call is checked against them. For the drawing layer's own files.
#pragma once

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <memory>
#include <string>

namespace pellora::gfx {

struct TextApi {
  // GLib and GObject
  decltype(&::g_free) g_free;
  decltype(&::g_utf8_make_valid) g_utf8_make_valid;
  decltype(&::g_utf8_validate) g_utf8_validate;
  decltype(&::g_object_ref) g_object_ref;
  decltype(&::g_object_unref) g_object_unref;
  decltype(&::g_type_check_instance_is_a) g_type_check_instance_is_a;
  // Pango
  decltype(&::pango_attr_foreground_alpha_new) pango_attr_foreground_alpha_new;
  decltype(&::pango_attr_foreground_new) pango_attr_foreground_new;
  decltype(&::pango_attr_letter_spacing_new) pango_attr_letter_spacing_new;
  decltype(&::pango_attr_line_height_new_absolute) pango_attr_line_height_new_absolute;
  decltype(&::pango_attr_list_insert) pango_attr_list_insert;
  decltype(&::pango_attr_list_new) pango_attr_list_new;
  decltype(&::pango_attr_list_splice) pango_attr_list_splice;
  decltype(&::pango_attr_list_unref) pango_attr_list_unref;
  decltype(&::pango_attr_text_transform_new) pango_attr_text_transform_new;
  decltype(&::pango_attr_underline_new) pango_attr_underline_new;
  decltype(&::pango_attr_weight_new) pango_attr_weight_new;
  decltype(&::pango_context_set_round_glyph_positions) pango_context_set_round_glyph_positions;
  decltype(&::pango_font_description_free) pango_font_description_free;
  decltype(&::pango_font_description_new) pango_font_description_new;
  decltype(&::pango_font_description_set_absolute_size) pango_font_description_set_absolute_size;
  decltype(&::pango_font_description_set_family_static) pango_font_description_set_family_static;
  decltype(&::pango_font_description_set_weight) pango_font_description_set_weight;
  decltype(&::pango_font_map_create_context) pango_font_map_create_context;
  decltype(&::pango_layout_get_baseline) pango_layout_get_baseline;
  decltype(&::pango_layout_get_extents) pango_layout_get_extents;
  decltype(&::pango_layout_get_line_count) pango_layout_get_line_count;
  decltype(&::pango_layout_get_pixel_extents) pango_layout_get_pixel_extents;
  decltype(&::pango_layout_get_text) pango_layout_get_text;
  decltype(&::pango_layout_index_to_pos) pango_layout_index_to_pos;
  decltype(&::pango_layout_new) pango_layout_new;
  decltype(&::pango_layout_set_alignment) pango_layout_set_alignment;
  decltype(&::pango_layout_set_attributes) pango_layout_set_attributes;
  decltype(&::pango_layout_set_font_description) pango_layout_set_font_description;
  decltype(&::pango_layout_set_line_spacing) pango_layout_set_line_spacing;
  decltype(&::pango_layout_set_text) pango_layout_set_text;
  decltype(&::pango_layout_set_width) pango_layout_set_width;
  decltype(&::pango_layout_set_wrap) pango_layout_set_wrap;
  decltype(&::pango_layout_xy_to_index) pango_layout_xy_to_index;
  // Pango's fontconfig font maps
  decltype(&::pango_fc_font_map_get_type) pango_fc_font_map_get_type;
  decltype(&::pango_fc_font_map_set_config) pango_fc_font_map_set_config;
  // Pango on Cairo
  decltype(&::pango_cairo_context_set_font_options) pango_cairo_context_set_font_options;
  decltype(&::pango_cairo_font_map_new) pango_cairo_font_map_new;
  decltype(&::pango_cairo_font_map_new_for_font_type) pango_cairo_font_map_new_for_font_type;
  decltype(&::pango_cairo_layout_path) pango_cairo_layout_path;
  decltype(&::pango_cairo_show_layout) pango_cairo_show_layout;
};

// The file names the libraries are loaded under.
struct TextLibraryNames {
  std::string glib, gobject, pango, pangoft2, pangocairo;
};

// The names of the libraries the game was built with (their SONAMEs).
[[nodiscard]] TextLibraryNames builtTextLibraries();

// The loaded libraries with their table; none when one of them or one of its functions is
// missing, and `error` says which.
struct TextLibraries {
  struct Loaded;
  std::shared_ptr<const Loaded> loaded;
  std::string error;
  // The table; null when the libraries could not be loaded.
  [[nodiscard]] const TextApi* api() const;
};

// Loads the libraries under `names`, each time it is asked.
[[nodiscard]] TextLibraries loadTextLibraries(const TextLibraryNames& names);

// The libraries the game was built with, loaded once for the process by the first caller (on
// any thread) and never unloaded: Pango and GLib keep process-wide state (types, caches).
[[nodiscard]] const TextLibraries& textLibraries();

// The process's table; only for code that runs once a text engine exists, which it does only
// when the libraries were loaded.
[[nodiscard]] inline const TextApi& textApi() {
  return *textLibraries().api();
}

}  // namespace pellora::gfx
