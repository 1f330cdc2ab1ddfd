// Counted handles to GLib objects the drawing layer keeps (Pango's font map, context and
// layouts; see gfx/shared_handle.h). For the drawing layer's own files: it brings in GLib.
#pragma once

#include <glib-object.h>

#include "gfx/shared_handle.h"

namespace pellora::gfx {

template <typename T>
T* gobjectReference(T* object) {
  return static_cast<T*>(g_object_ref(object));
}

template <typename T>
void gobjectRelease(T* object) {
  g_object_unref(object);
}

template <typename T>
using GObjectHandle = SharedHandle<T, gobjectReference<T>, gobjectRelease<T>>;

}  // namespace pellora::gfx
