#include "game/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "audio_rig.h"
#include "game/audio/music.h"
#include "game/audio/sound_effects.h"
#include "signal_probe.h"

namespace pellora {
namespace {

constexpr double kRate = AudioRig::kRate;

// A rig unlocked at clock 0 with the tune off, so only what a test plays is heard.
std::unique_ptr<AudioRig> quietRig() {
  auto rig = std::make_unique<AudioRig>();
  rig->engine->setMusic(false);
  rig->engine->unlock();
  return rig;
}

// ---- Effects -------------------------------------------------------------------------------

struct Heard {
  double startHz, endHz;
};
struct EffectCase {
  std::string name;
  double arg;
  std::vector<Heard> tones;  // each tone of the effect, in its order
};

void PrintTo(const EffectCase& c, std::ostream* os) {
  *os << '"' << c.name << "\" " << c.arg;
}

class EffectFrequencies : public testing::TestWithParam<EffectCase> {};

// Each tone of the effect, played alone, is measured from its zero crossings over its
// envelope: where its glide starts and where it ends (the measure is good to about 1e-4).
TEST_P(EffectFrequencies, EachToneSoundsWhereItShould) {
  const EffectCase& c = GetParam();
  const std::vector<Tone> tones = soundEffect(soundEffectNamed(c.name).value(), c.arg);
  ASSERT_EQ(tones.size(), c.tones.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    auto rig = quietRig();
    rig->run(0.01);
    const double s = rig->now() + tones[i].delay;
    rig->engine->tone(tones[i]);
    rig->run(0.5);
    const Glide g = measureGlide(rig->heard, s, s + tones[i].d, kRate);
    EXPECT_NEAR(g.startHz, c.tones[i].startHz, c.tones[i].startHz * 5e-4) << c.name << " " << i;
    EXPECT_NEAR(g.endHz, c.tones[i].endHz, c.tones[i].endHz * 5e-4) << c.name << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EffectFrequencies,
    testing::Values(EffectCase{"pop", 2, {{583.44, 875.16}, {1166.88, 1458.6}}},
                    EffectCase{"pop", 0, {{520, 780}, {1040, 1300}}},
                    EffectCase{"pop", 9, {{1164.001, 1746.0015}, {2328.002, 2910.0024}}},
                    EffectCase{"star", 0, {{784, 784}}}, EffectCase{"star", 1, {{987.84, 987.84}}},
                    EffectCase{"star", 2, {{1244.6784, 1244.6784}}},
                    EffectCase{"swap", 0, {{420, 620}}},
                    EffectCase{"nope", 0, {{220, 180}, {200, 160}}},
                    EffectCase{"make", 0, {{880, 1056}, {1320, 1584}}},
                    EffectCase{"ui", 0, {{740, 740}}},
                    EffectCase{"lose", 0, {{392, 392}, {330, 330}, {262, 262}}}),
    [](const auto& info) {
      return info.param.name + std::to_string(static_cast<int>(info.param.arg));
    });

// play() puts every tone of the effect on the clock at one moment: what is heard is the sum
// of its tones played one by one from that moment.
TEST(AudioEngine, AnEffectIsItsTonesTogether) {
  for (const auto& [effect, name] : kSoundEffectNames) {
    auto whole = quietRig();
    whole->run(0.013);
    whole->engine->play(effect, 2);
    whole->run(1.2);

    std::vector<float> sum(whole->heard.size());
    for (const Tone& t : soundEffect(effect, 2)) {
      auto alone = quietRig();
      alone->run(0.013);
      alone->engine->tone(t);
      alone->run(1.2);
      for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] += alone->heard[i];
    }
    EXPECT_GT(peakLevel(whole->heard, 0, whole->heard.size()), 0.01) << name;
    for (std::size_t i = 0; i < sum.size(); ++i) {
      ASSERT_NEAR(whole->heard[i], sum[i], 1e-6) << name << " frame " << i;
    }
  }
}

TEST(AudioEngine, ValuesOutsideTheTableAreSilent) {
  auto rig = quietRig();
  for (const int value : {-1, 9, 99})
    rig->engine->play(static_cast<SoundEffect>(value), 1);
  rig->run(0.5);
  EXPECT_EQ(peakLevel(rig->heard, 0, rig->heard.size()), 0);
}

// ---- The envelope --------------------------------------------------------------------------

struct EnvelopeCase {
  double d, peak, delay;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) {
  *os << "d " << c.d << " peak " << c.peak << " delay " << c.delay;
}

class Envelope : public testing::TestWithParam<EnvelopeCase> {};

// A 1 kHz sine starts on its way up at its start frame, so dividing each frame by the sine
// (where the sine is not near zero) and by the master gain gives the tone's gain there.
TEST_P(Envelope, RisesIn10msFallsExponentiallyAndStops20msLater) {
  const EnvelopeCase& c = GetParam();
  auto rig = quietRig();
  rig->run(0.02);
  const double s = rig->now() + c.delay;
  rig->engine->tone(Tone(1000, c.d, Wave::sine, c.peak, std::nullopt, c.delay));
  rig->run(c.delay + c.d + 0.2);

  auto expected = [&](double t) {  // the envelope as the game describes it
    if (t < s + 0.01) return 0.0001 * std::pow(c.peak / 0.0001, (t - s) / 0.01);
    if (t < s + c.d) return c.peak * std::pow(0.0001 / c.peak, (t - s - 0.01) / (c.d - 0.01));
    return 0.0001;
  };
  const auto startFrame = static_cast<std::size_t>(std::llround(s * kRate));
  const auto stopFrame = static_cast<std::size_t>(std::llround((s + c.d + 0.02) * kRate));
  const std::vector<float>& x = rig->heard;
  ASSERT_GT(x.size(), stopFrame + 4800);
  int checked = 0;
  for (std::size_t n = 0; n < x.size(); ++n) {
    if (n < startFrame || n >= stopFrame) {
      ASSERT_EQ(x[n], 0.0f) << "frame " << n << " outside the tone";
      continue;
    }
    const double wave = std::sin(2 * std::numbers::pi * 1000 * double(n - startFrame) / kRate);
    if (std::fabs(wave) < 0.5) continue;
    const double gain = x[n] / (0.8 * wave);
    ASSERT_NEAR(gain, expected(n / kRate), expected(n / kRate) * 1e-3) << "frame " << n;
    ++checked;
  }
  EXPECT_GT(checked, static_cast<int>((c.d + 0.02) * kRate / 2));
}

INSTANTIATE_TEST_SUITE_P(Table, Envelope,
                         testing::Values(EnvelopeCase{0.2, 0.5, 0}, EnvelopeCase{0.05, 0.07, 0},
                                         EnvelopeCase{0.3, 0.13, 0.03},
                                         EnvelopeCase{0.02, 0.9, 0.11}),
                         [](const auto& info) {
                           return std::to_string(std::lround(info.param.d * 1000)) + "ms";
                         });

// ---- Music ---------------------------------------------------------------------------------

// The index of the first frame at or after `from` that is not silent.
std::size_t firstSound(const std::vector<float>& x, std::size_t from) {
  while (from < x.size() && x[from] == 0)
    ++from;
  return from;
}

TEST(AudioEngineMusic, TheFirstNoteComesAFifthOfAStepAfterStart) {
  struct Case {
    std::string what;
    double stopAt;  // < 0: never stopped; else stopped then started again 2 s later
  };
  for (const Case& c :
       {Case{"started by the first unlock", -1}, Case{"started again after a stop", 0.3},
        Case{"started again mid-note", 1.05}}) {
    AudioRig rig;
    rig.engine->unlock();
    double startedAt = 0;
    if (c.stopAt >= 0) {
      rig.run(c.stopAt);
      rig.engine->stopMusic();
      rig.run(2);
      startedAt = rig.now();
      rig.engine->startMusic();
    }
    rig.run(1);
    const std::size_t start = rig.frameOf(startedAt);
    const std::size_t note = rig.frameOf(startedAt + 0.1);
    if (c.stopAt < 0) {
      // Both the bass and the melody begin at 0 on their way up: one silent frame, then sound.
      EXPECT_EQ(firstSound(rig.heard, start), note + 1) << c.what;
    } else {
      // Notes from before the stop may still ring; the new tune's first note starts on time.
      EXPECT_EQ(peakLevel(rig.heard, start, note), 0) << c.what;
      EXPECT_GT(peakLevel(rig.heard, note, note + 2400), 0.01) << c.what;
    }
  }
}

TEST(AudioEngineMusic, StartingAgainWhilePlayingChangesNothing) {
  AudioRig once;
  once.engine->unlock();
  once.run(8);
  for (double again : {0.0, 0.05, 0.2, 1.5, 6.0}) {
    AudioRig twice;
    twice.engine->unlock();
    twice.run(again);
    twice.engine->startMusic();
    twice.engine->unlock();  // nor does a later unlock
    twice.run(8 - again);
    EXPECT_EQ(twice.timers.active(), 1u) << again;
    EXPECT_EQ(twice.heard, once.heard) << "second start at " << again << " s";
  }
}

std::vector<double> frequencies(std::initializer_list<int> notes) {
  std::vector<double> hz;
  for (int n : notes)
    hz.push_back(midiFrequency(n));
  return hz;
}

TEST(AudioEngineMusic, TheTunePlaysItsChordsInTime) {
  AudioRig rig;
  rig.engine->unlock();
  rig.run(0.1 + 33 * kMusicStep + 1);
  const std::vector<double> melodyNotes = frequencies({67, 69, 71, 72, 74, 76, 77, 79, 81});
  const std::vector<double> bassNotes = frequencies({31, 33, 36, 38});
  for (std::int64_t step = 0; step < 33; ++step) {
    const double onset = 0.1 + step * kMusicStep;
    const MusicStep want = musicStep(step);
    const double melody =
        strongestOf(rig.heard, rig.frameOf(onset + 0.02), 4800, melodyNotes, kRate);
    EXPECT_NEAR(melody, want.melody.f, 0.01) << "melody of step " << step;
    if (step % 2 == 0) {
      const double bass =
          strongestOf(rig.heard, rig.frameOf(onset + 0.01), 19200, bassNotes, kRate);
      EXPECT_NEAR(bass, want.bass->f, 0.01) << "bass of step " << step;
    }
  }
}

TEST(AudioEngineMusic, StoppingLetsPlacedNotesRingOut) {
  struct Case {
    std::string what;
    void (*stop)(AudioEngine&);
  };
  const std::vector<Case> cases{
      {"stopMusic", [](AudioEngine& e) { e.stopMusic(); }},
      {"the music switch off", [](AudioEngine& e) { e.setMusic(false); }},
  };
  for (const Case& c : cases) {
    AudioRig rig;
    rig.engine->unlock();
    rig.run(3);
    const double stoppedAt = rig.now();
    c.stop(*rig.engine);
    EXPECT_FALSE(rig.engine->musicPlaying()) << c.what;
    EXPECT_EQ(rig.timers.active(), 0u) << c.what;
    rig.run(3);
    // Notes are placed at most 0.25 s ahead and last at most 0.75 s (+ 20 ms).
    const std::size_t quietFrom = rig.frameOf(stoppedAt + 0.25 + 0.75 + 0.02);
    EXPECT_GT(peakLevel(rig.heard, rig.frameOf(stoppedAt), rig.frameOf(stoppedAt + 0.2)), 0.001)
        << c.what;
    EXPECT_EQ(peakLevel(rig.heard, quietFrom, rig.heard.size()), 0) << c.what;
  }
}

TEST(AudioEngineMusic, TheSwitchOnStartsNothingUntilAsked) {
  AudioRig rig;
  rig.engine->unlock();
  rig.engine->setMusic(false);
  rig.run(2);
  rig.engine->setMusic(true);
  rig.run(2);
  EXPECT_FALSE(rig.engine->musicPlaying());
  EXPECT_EQ(peakLevel(rig.heard, rig.frameOf(1.5), rig.heard.size()), 0);
  rig.engine->startMusic();  // the next level
  rig.run(1);
  EXPECT_TRUE(rig.engine->musicPlaying());
  EXPECT_GT(peakLevel(rig.heard, rig.frameOf(4.1), rig.heard.size()), 0.005);
}

// ---- Switches and unlocking ----------------------------------------------------------------

TEST(AudioEngine, SwitchesSilenceEffectsAndTuneSeparately) {
  struct Case {
    bool sound, music;
  };
  for (const Case& c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    AudioRig rig;
    rig.engine->setSound(c.sound);
    rig.engine->setMusic(c.music);
    rig.engine->unlock();
    rig.engine->play(SoundEffect::ui);  // over by 0.07 s; the tune begins at 0.1 s
    rig.run(1);
    const bool effect = peakLevel(rig.heard, 0, rig.frameOf(0.1)) > 0;
    const bool tune = peakLevel(rig.heard, rig.frameOf(0.1), rig.heard.size()) > 0;
    EXPECT_EQ(effect, c.sound) << "sound " << c.sound << " music " << c.music;
    EXPECT_EQ(tune, c.music) << "sound " << c.sound << " music " << c.music;
  }
}

TEST(AudioEngine, CallsBeforeTheFirstUnlockLeaveNothingBehind) {
  AudioRig rig;
  rig.engine->play(SoundEffect::win);
  rig.engine->tone(Tone(440, 0.5, Wave::square, 0.5));
  rig.engine->startMusic();
  rig.run(0.5);
  EXPECT_EQ(rig.opens, 0);
  EXPECT_FALSE(rig.engine->musicPlaying());
  EXPECT_EQ(rig.timers.active(), 0u);
  rig.engine->unlock();  // the tune starts here, and nothing else comes out
  rig.run(1);
  EXPECT_EQ(firstSound(rig.heard, 0), rig.frameOf(0.1) + 1);
}

TEST(AudioEngine, UnlockRetriesUntilThereIsAnOutput) {
  AudioRig rig;
  rig.available = false;
  for (int i = 0; i < 3; ++i) {
    rig.engine->unlock();
    rig.engine->play(SoundEffect::pop, 2);
    rig.run(AudioEngine::kRetryMs / 1000.0);
  }
  EXPECT_EQ(rig.opens, 3);
  EXPECT_FALSE(rig.engine->hasOutput());
  EXPECT_FALSE(rig.engine->musicPlaying());

  rig.available = true;
  rig.engine->unlock();
  ASSERT_TRUE(rig.engine->hasOutput());
  EXPECT_FALSE(rig.output->suspended());  // opened held, woken by the unlock
  EXPECT_TRUE(rig.engine->musicPlaying());
  rig.engine->unlock();
  EXPECT_EQ(rig.opens, 4);  // one output for the engine's life
  rig.run(0.5);
  EXPECT_EQ(firstSound(rig.heard, 0), rig.frameOf(0.1) + 1);
}

// Without a device every press would try to open one, twice (the window's unlock and the
// button's), each try stalling the interface thread. A failed try holds the next back for
// five seconds, however many presses come.
TEST(AudioEngine, APressBurstWithoutADeviceTriesToOpenOnce) {
  struct Case {
    int presses;
    double apart;  // seconds between presses
    int opens;
  };
  for (const Case c : {Case{40, 0.05, 1}, Case{2, 0, 1}, Case{12, 0.5, 2}, Case{4, 5, 4}}) {
    AudioRig rig;
    rig.available = false;
    for (int i = 0; i < c.presses; ++i) {
      rig.engine->unlock();  // the window's
      rig.engine->unlock();  // the button's
      rig.run(c.apart);
    }
    EXPECT_EQ(rig.opens, c.opens) << c.presses << " presses " << c.apart << " s apart";
    EXPECT_FALSE(rig.engine->hasOutput());
  }
}

TEST(AudioEngine, ADeviceThatComesLaterIsFoundWithinTheRetryTime) {
  AudioRig rig;
  rig.available = false;
  rig.engine->unlock();
  rig.available = true;  // plugged in just after the first press
  rig.run(1);
  rig.engine->unlock();
  EXPECT_FALSE(rig.engine->hasOutput());  // too soon to try again
  rig.run(AudioEngine::kRetryMs / 1000.0);
  rig.engine->unlock();
  ASSERT_TRUE(rig.engine->hasOutput());
  EXPECT_TRUE(rig.engine->musicPlaying());
  EXPECT_EQ(rig.opens, 2);
}

TEST(AudioEngine, OnlyTheFirstUnlockStartsTheTune) {
  AudioRig rig;
  rig.engine->setMusic(false);
  rig.engine->unlock();
  rig.engine->setMusic(true);
  rig.engine->unlock();
  rig.run(1);
  EXPECT_FALSE(rig.engine->musicPlaying());
  EXPECT_EQ(peakLevel(rig.heard, 0, rig.heard.size()), 0);
}

TEST(AudioEngine, GoingAwayStopsTheSequencer) {
  AudioRig rig;
  rig.engine->unlock();
  rig.run(0.2);
  ASSERT_EQ(rig.timers.active(), 1u);
  rig.engine.reset();
  EXPECT_EQ(rig.timers.active(), 0u);
}

TEST(AudioEngine, TonesThatCannotSoundAreIgnored) {
  auto rig = quietRig();
  for (const Tone& t : {Tone(0, 0.1, Wave::sine, 0.1), Tone(440, 0, Wave::sine, 0.1),
                        Tone(440, 0.1, Wave::sine, -1), Tone(NAN, 0.1, Wave::sine, 0.1),
                        Tone(440, 0.1, Wave::sine, 0.1, -3.0), Tone(440, INFINITY, Wave::sine, 1),
                        Tone(440, 0.1, Wave::sine, 0.1, std::nullopt, -5)}) {
    rig->engine->tone(t);
  }
  rig->run(0.5);
  EXPECT_EQ(peakLevel(rig->heard, 0, rig->heard.size()), 0);
}

}  // namespace
}  // namespace pellora
