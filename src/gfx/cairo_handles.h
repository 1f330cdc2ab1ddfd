// Counted handles to the Cairo objects the program keeps (see gfx/shared_handle.h): a copy
// takes another reference, and the last one to go frees the object.
#pragma once

#include <cairo.h>

#include "gfx/shared_handle.h"

namespace pellora::gfx {

using SurfaceHandle = SharedHandle<cairo_surface_t, cairo_surface_reference, cairo_surface_destroy>;

}  // namespace pellora::gfx
