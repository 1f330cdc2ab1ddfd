// Counted handles to GLib objects the drawing layer keeps (Pango's font map, context and
// layouts; see gfx/shared_handle.h). For the drawing layer's own files: it brings in GLib,
// and is used only once the text libraries are loaded.
#pragma once

#include "gfx/shared_handle.h"
#include "gfx/text_library.h"

namespace pellora::gfx {

template <typename T>
T* gobjectReference(T* object) {
  // GLib defines g_object_ref as a macro too: the table's member is called in parentheses.
  return static_cast<T*>((textApi().g_object_ref)(object));
}

template <typename T>
void gobjectRelease(T* object) {
  textApi().g_object_unref(object);
}

template <typename T>
using GObjectHandle = SharedHandle<T, gobjectReference<T>, gobjectRelease<T>>;

}  // namespace pellora::gfx
