// pellora-audiocheck: plays the game's sound on the real audio device, the way the game does:
// the engine is made first and stays silent, the first input (here a timed stand-in) unlocks
// it, which starts the tune; effects named on the command line play at that moment. With
// SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=path, what the device played lands in a file.
//
//   pellora-audiocheck [--wait MS] [--listen MS] [--play NAME[:ARG]]... [--no-unlock]
//
// --wait is wall time before the unlock; --listen is how much sound to play after it, by the
// output's own clock (wall time when there is no output).
//
// Prints "output: none" or "output: 48000 Hz" after the unlock; bad arguments (an effect name
// the game does not have among them) print one line on standard error and exit with status 2.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/audio/audio_engine.h"
#include "game/audio/timer_queue_repeater.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/time/clock.h"
#include "platform/time/timer_queue.h"

namespace {

using namespace pellora;

struct Effect {
  SoundEffect effect = SoundEffect::ui;
  double arg = 0;
};

struct Options {
  Millis wait = 0;
  Millis listen = 2000;
  bool unlock = true;
  std::vector<Effect> effects;
};

std::optional<Millis> parseMillis(std::string_view text) {
  Millis value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 600000)
    return std::nullopt;
  return value;
}

std::optional<Effect> parseEffect(std::string_view text) {
  const auto colon = text.find(':');
  const std::optional<SoundEffect> named = soundEffectNamed(text.substr(0, colon));
  if (!named) return std::nullopt;  // a name that is not one of the game's effects
  Effect effect{*named, 0};
  if (colon != std::string_view::npos) {
    const std::string_view arg = text.substr(colon + 1);
    const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), effect.arg);
    if (error != std::errc() || end != arg.data() + arg.size()) return std::nullopt;
  }
  return effect;
}

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--no-unlock") {
      options.unlock = false;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[++i];
    if (flag == "--wait" || flag == "--listen") {
      const auto ms = parseMillis(value);
      if (!ms) return std::nullopt;
      (flag == "--wait" ? options.wait : options.listen) = *ms;
    } else if (flag == "--play") {
      const auto effect = parseEffect(value);
      if (!effect) return std::nullopt;
      options.effects.push_back(*effect);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The interface thread's loop, reduced to its timers, until `done` holds.
void runUntil(TimerQueue& timers, const std::function<bool()>& done) {
  while (!done()) {
    timers.runDue();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void runFor(const Clock& clock, TimerQueue& timers, Millis ms) {
  const Millis until = clock.now() + ms;
  runUntil(timers, [&] { return clock.now() >= until; });
}

// Listens until the output has played `ms` more of sound by its own clock: a loaded machine
// may play it slower than the wall clock runs, and a capture must still hold all of it. Gives
// up after four times as long plus ten seconds of wall time. Without an output, wall time.
void listenFor(const Clock& clock, TimerQueue& timers, const AudioEngine& engine, Millis ms) {
  if (!engine.hasOutput()) return runFor(clock, timers, ms);
  const double until = engine.outputTime() + static_cast<double>(ms) / 1000.0;
  const Millis giveUp = clock.now() + 4 * ms + 10000;
  runUntil(timers, [&] { return engine.outputTime() >= until || clock.now() >= giveUp; });
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: pellora-audiocheck [--wait MS] [--listen MS] [--play NAME[:ARG]]... "
                 "[--no-unlock]\n");
    return 2;
  }
  SteadyClock clock;
  TimerQueue timers(clock);
  TimerQueueRepeater repeats(clock, timers);
  auto engine = std::make_unique<AudioEngine>(openSdlAudioOutput, repeats);

  runFor(clock, timers, options->wait);
  if (options->unlock) {
    engine->unlock();
    std::printf(engine->hasOutput() ? "output: %d Hz\n" : "output: none\n",
                AudioEngine::kSampleRate);
    std::fflush(stdout);
    for (const Effect& e : options->effects)
      engine->play(e.effect, e.arg);
  }
  listenFor(clock, timers, *engine, options->listen);
  engine.reset();  // closes the device; a disk capture is complete once this returns
  return 0;
}
