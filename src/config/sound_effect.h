// The game's sound effects, each named for the moment it belongs to. Call sites name them
// with the enum; the names are for the audio check's command line and for logs.
//
//   ui    an action button          start  a level starts       swap  a tube picked up
//   nope  a refused pour, a locked node                         pop   a pour (argument)
//   make  a tube completed, a tube added   star  a results star (argument 0, 1, 2)
//   lose  a level lost              win    a level won
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace pellora {

enum class SoundEffect { ui, start, swap, nope, pop, make, star, lose, win };

inline constexpr std::array<std::pair<SoundEffect, std::string_view>, 9> kSoundEffectNames{{
    {SoundEffect::ui, "ui"},
    {SoundEffect::start, "start"},
    {SoundEffect::swap, "swap"},
    {SoundEffect::nope, "nope"},
    {SoundEffect::pop, "pop"},
    {SoundEffect::make, "make"},
    {SoundEffect::star, "star"},
    {SoundEffect::lose, "lose"},
    {SoundEffect::win, "win"},
}};

[[nodiscard]] constexpr std::string_view soundEffectName(SoundEffect effect) {
  for (const auto& [e, name] : kSoundEffectNames)
    if (e == effect) return name;
  return {};
}

// The effect of that exact name; none for any other text.
[[nodiscard]] constexpr std::optional<SoundEffect> soundEffectNamed(std::string_view name) {
  for (const auto& [e, n] : kSoundEffectNames)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace pellora
