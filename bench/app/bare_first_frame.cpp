// The start-up benchmark's baseline: the least a program on SDL2 and Cairo does to show one
// frame in a window like the game's (hidden, sized, shown, its own pixels drawn by Cairo and
// presented), after which it leaves at once, as the game does when measured.
// Usage: pellora-bare-frame WIDTH HEIGHT (device pixels; default 1100 800).
#include <SDL.h>
#include <cairo.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1100;
  const int height = argc > 2 ? std::atoi(argv[2]) : 800;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("pellora-bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_ShowWindow(window);
  SDL_Surface* pixels = SDL_GetWindowSurface(window);
  if (pixels == nullptr) return 1;
  cairo_surface_t* target =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels->pixels),
                                          CAIRO_FORMAT_RGB24, pixels->w, pixels->h, pixels->pitch);
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 0x13 / 255.0, 0x18 / 255.0, 0x24 / 255.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.36, 0.74, 0.88);
  cairo_arc(cr, pixels->w / 2.0, pixels->h / 2.0, pixels->h / 8.0, 0, 6.2832);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  SDL_UpdateWindowSurface(window);
  std::_Exit(0);
}
