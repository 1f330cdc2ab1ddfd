// The particle benchmark's baseline: the least a program on SDL2 and Cairo does to let small
// pictures fall over a still window, the cheap way. The background is drawn once and kept as
// one picture; every frame (one per 16 ms, as the game paces its frames) puts back the boxes
// the particles covered from it, moves them, draws each pre-drawn sprite turned and at 0.8
// opacity, and presents only those boxes. With no particles it draws its background once and
// then only takes its events. With PELLORA_FRAME_LOG set it writes the moment of every frame
// shown there (steady clock, microseconds, one per line), as the game does.
// Usage: pellora-bare-particles WIDTH HEIGHT RATIO COUNT SECONDS (logical size, device pixels
// per logical pixel, particles, how long it runs; default 1100 800 1 34 60).
#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double kSprite = 48;  // a sprite's side, logical pixels
constexpr double kPi = 3.14159265358979;

struct Particle {
  double x = 0, y = 0, vx = 0, vy = 0, r = 0, rot = 0, vr = 0, ph = 0;
};

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A six-armed flake of our own in white with a pale blue heart, on a clear square.
cairo_surface_t* flake(int pixels) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
  cairo_t* cr = cairo_create(s);
  const double c = pixels / 2.0, arm = pixels * 0.42;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, std::max(1.0, pixels / 14.0));
  cairo_set_source_rgb(cr, 0.93, 0.97, 1.0);
  for (int k = 0; k < 6; ++k) {
    const double a = k * kPi / 3;
    cairo_move_to(cr, c, c);
    cairo_line_to(cr, c + arm * std::cos(a), c + arm * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.6, 0.8, 1.0);
  cairo_arc(cr, c, c, pixels / 9.0, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

// A sky and a few hills: something to restore that is not one flat colour.
void paintBackground(cairo_t* cr, double w, double h) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.12, 0.2, 0.42);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.45, 0.7, 0.86);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  cairo_set_source_rgba(cr, 0.2, 0.5, 0.3, 0.6);
  for (int i = 0; i < 8; ++i) {
    cairo_arc(cr, w * (i + 0.5) / 8, h * (0.3 + 0.08 * (i % 4)), 50, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double width = argc > 1 ? std::atof(argv[1]) : 1100;
  const double height = argc > 2 ? std::atof(argv[2]) : 800;
  const double ratio = argc > 3 ? std::atof(argv[3]) : 1;
  const int count = argc > 4 ? std::atoi(argv[4]) : 34;
  const int seconds = argc > 5 ? std::atoi(argv[5]) : 60;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  const int pw = static_cast<int>(std::lround(width * ratio));
  const int ph = static_cast<int>(std::lround(height * ratio));
  SDL_Window* window = SDL_CreateWindow("pellora-bare-particles", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, pw, ph, SDL_WINDOW_SHOWN);
  if (window == nullptr) return 1;
  SDL_Surface* pixels = SDL_GetWindowSurface(window);
  if (pixels == nullptr) return 1;
  auto* data = static_cast<unsigned char*>(pixels->pixels);
  const int stride = pixels->pitch;
  cairo_surface_t* target =
      cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, pixels->w, pixels->h, stride);
  // The still background, kept as one picture of the window's size and format.
  cairo_surface_t* still = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels->w, pixels->h);
  {
    cairo_t* cr = cairo_create(still);
    cairo_scale(cr, ratio, ratio);
    paintBackground(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(still);
  }
  const unsigned char* stillData = cairo_image_surface_get_data(still);
  const int stillStride = cairo_image_surface_get_stride(still);
  // Sprites at 48, 24 and 12 logical pixels: a particle is drawn from the smallest at least
  // its size.
  std::vector<cairo_surface_t*> sprites;
  for (double side = kSprite; side >= 12; side /= 2)
    sprites.push_back(flake(std::max(1, static_cast<int>(std::lround(side * ratio)))));

  std::mt19937 engine(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto spawn = [&](bool initial) {
    Particle p;
    p.r = 4 + 7 * unit(engine);
    p.x = unit(engine) * width;
    p.y = initial ? unit(engine) * height : -20;
    p.vx = (unit(engine) - 0.5) * 18;
    p.vy = 18 + 30 * unit(engine);
    p.rot = 6 * unit(engine);
    p.vr = (unit(engine) - 0.5) * 1.5;
    p.ph = 6 * unit(engine);
    return p;
  };
  std::vector<Particle> particles;
  for (int i = 0; i < count; ++i)
    particles.push_back(spawn(true));
  auto boxOf = [&](const Particle& p) {
    const double reach = p.r * std::sqrt(2.0) + 1;
    Box b{static_cast<int>(std::floor((p.x - reach) * ratio)),
          static_cast<int>(std::floor((p.y - reach) * ratio)),
          static_cast<int>(std::ceil((p.x + reach) * ratio)),
          static_cast<int>(std::ceil((p.y + reach) * ratio))};
    b.x0 = std::clamp(b.x0, 0, pixels->w);
    b.x1 = std::clamp(b.x1, 0, pixels->w);
    b.y0 = std::clamp(b.y0, 0, pixels->h);
    b.y1 = std::clamp(b.y1, 0, pixels->h);
    return b;
  };
  auto restore = [&](const Box& b) {
    for (int y = b.y0; y < b.y1; ++y)
      std::memcpy(data + y * stride + b.x0 * 4, stillData + y * stillStride + b.x0 * 4,
                  static_cast<std::size_t>(b.x1 - b.x0) * 4);
  };
  cairo_t* cr = cairo_create(target);
  auto draw = [&](const Particle& p) {
    const double size = 2 * p.r;
    std::size_t level = 0;
    for (double side = kSprite; level + 1 < sprites.size() && side / 2 >= size; side /= 2)
      ++level;
    cairo_surface_t* sprite = sprites[level];
    const double spritePixels = cairo_image_surface_get_width(sprite);
    cairo_save(cr);
    cairo_scale(cr, ratio, ratio);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, p.rot);
    cairo_scale(cr, size / spritePixels, size / spritePixels);
    cairo_translate(cr, -spritePixels / 2, -spritePixels / 2);
    cairo_set_source_surface(cr, sprite, 0, 0);
    cairo_paint_with_alpha(cr, 0.8);
    cairo_restore(cr);
  };

  cairo_surface_flush(target);
  restore({0, 0, pixels->w, pixels->h});
  cairo_surface_mark_dirty(target);
  for (const Particle& p : particles)
    draw(p);
  cairo_surface_flush(target);
  SDL_UpdateWindowSurface(window);

  // No particles: a window that only takes its events (the floor of a moving pointer's cost).
  if (count == 0) {
    const Uint32 begun = SDL_GetTicks();
    for (SDL_Event event;;) {
      if (SDL_WaitEventTimeout(&event, 1000) != 0 && event.type == SDL_QUIT) break;
      if (seconds > 0 && SDL_GetTicks() - begun > static_cast<Uint32>(seconds) * 1000) break;
    }
    std::_Exit(0);
  }

  std::FILE* frameLog = nullptr;
  if (const char* path = std::getenv("PELLORA_FRAME_LOG"); path != nullptr && *path != '\0')
    frameLog = std::fopen(path, "w");

  std::vector<Box> old(particles.size());
  std::vector<SDL_Rect> shown;
  const Uint32 start = SDL_GetTicks();
  Uint32 last = start, next = start + 16;
  for (;;) {
    const Uint32 now = SDL_GetTicks();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, now < next ? static_cast<int>(next - now) : 0) != 0) {
      if (event.type == SDL_QUIT) break;
      continue;
    }
    const Uint32 at = SDL_GetTicks();
    if (at < next) continue;
    if (seconds > 0 && at - start > static_cast<Uint32>(seconds) * 1000) break;
    next = at + 16;
    const double dt = std::min(0.05, (at - last) / 1000.0);
    last = at;
    // Put back what the particles covered, move them on, draw them, show those boxes.
    for (std::size_t i = 0; i < particles.size(); ++i)
      old[i] = boxOf(particles[i]);
    for (Particle& p : particles) {
      p.ph += dt;
      p.x += (p.vx + std::sin(1.3 * p.ph) * 12) * dt;
      p.y += p.vy * dt;
      p.rot += p.vr * dt;
      if (p.y > height + 30 || p.x < -40 || p.x > width + 40) p = spawn(false);
    }
    shown.clear();
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const Box now = boxOf(particles[i]);
      const bool meet =
          old[i].x0 < now.x1 && now.x0 < old[i].x1 && old[i].y0 < now.y1 && now.y0 < old[i].y1;
      // A particle that moved a little: one box holding both places; one that left and came
      // back in elsewhere: its two boxes.
      const Box both{std::min(old[i].x0, now.x0), std::min(old[i].y0, now.y0),
                     std::max(old[i].x1, now.x1), std::max(old[i].y1, now.y1)};
      for (const Box& b : meet ? std::vector<Box>{both} : std::vector<Box>{old[i], now}) {
        if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
        restore(b);
        shown.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
      }
    }
    cairo_surface_mark_dirty(target);
    for (const Particle& p : particles)
      draw(p);
    cairo_surface_flush(target);
    if (!shown.empty())
      SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
    if (frameLog != nullptr) {
      const auto moment = std::chrono::steady_clock::now().time_since_epoch();
      std::fprintf(frameLog, "%lld\n",
                   static_cast<long long>(
                       std::chrono::duration_cast<std::chrono::microseconds>(moment).count()));
      std::fflush(frameLog);
    }
  }
  std::_Exit(0);
}
