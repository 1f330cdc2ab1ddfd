/*
 * Mixes queued voices into the output buffer. Each render call first moves the waiting voices from
 * the ring into free slots, then works through the buffer in blocks of at most kBlockFrames. For
 * each block the live slots are added into two bus buffers, which are then weighted, summed and
 * clipped. The slots belong to the rendering side alone; the ring is the only way in from the
 * scheduling thread.
 */
#include "game/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace pellora {

std::int64_t Synth::frameAt(double time) const {
  // The first frame at or after `time`; the small allowance keeps a time computed as
  // frames / rate from landing one frame late through rounding.
  return static_cast<std::int64_t>(std::ceil(time * sampleRate_ - 1e-6));
}

int Synth::liveVoices() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.live; }));
}

// Puts a voice into the first free slot. When all slots are live the voice is dropped without
// notice, and sounding voices are left alone.
void Synth::admit(const Voice& voice, std::int64_t now) {
  const std::int64_t stopFrame = frameAt(voice.stop);
  if (stopFrame <= now) return;  // over before it could sound
  for (Slot& slot : slots_) {
    if (slot.live) continue;
    slot.voice = voice;
    // A late voice starts at `now`, never in frames already rendered.
    slot.startFrame = std::max(frameAt(voice.start), now);
    slot.stopFrame = stopFrame;
    slot.phase = 0;
    slot.live = true;
    return;
  }
}

void Synth::render(std::span<float> out, std::int64_t firstFrame) {
  Voice voice;
  // The ring is emptied once per call, before the first block, so a voice queued after this loop
  // waits for the next call.
  while (queue_.pop(voice))
    admit(voice, firstFrame);
  std::size_t done = 0;
  while (done < out.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(kBlockFrames, out.size() - done));
    renderBlock(firstFrame + static_cast<std::int64_t>(done), count, out.data() + done);
    done += static_cast<std::size_t>(count);
  }
}

void Synth::renderBlock(std::int64_t firstFrame, int count, float* out) {
  // Both buffers must start at zero, because addVoice adds to what is there.
  std::array<float, kBlockFrames> sfx{};
  std::array<float, kBlockFrames> mus{};
  for (Slot& slot : slots_) {
    if (!slot.live) continue;
    addVoice(slot, firstFrame, count, slot.voice.bus == Bus::sfx ? sfx.data() : mus.data());
    // stopFrame is exclusive: a voice stopping at frame 128 has nothing left after the block of
    // frames 0 to 127, so its slot is freed at once.
    if (slot.stopFrame <= firstFrame + count) slot.live = false;
  }
  for (int i = 0; i < count; ++i) {
    const float mixed = gains_.master * (gains_.sfx * sfx[i] + gains_.mus * mus[i]);
    out[i] = std::clamp(mixed, -1.0f, 1.0f);
  }
}

void Synth::addVoice(Slot& slot, std::int64_t firstFrame, int count, float* bus) {
  const std::int64_t from = std::max(firstFrame, slot.startFrame);
  // Only the overlap of block and voice is rendered. For a block of 128 frames at 256 and a voice
  // starting at 300, that is 84 frames written from index 44 on.
  const std::int64_t to = std::min(firstFrame + count, slot.stopFrame);
  // A voice that starts after this block stays live and waits, its phase untouched.
  if (from >= to) return;
  const int n = static_cast<int>(to - from);
  std::array<float, kBlockFrames> frequency;
  std::array<float, kBlockFrames> gain;
  slot.voice.frequency.fill(from, n, sampleRate_, frequency.data());
  slot.voice.gain.fill(from, n, sampleRate_, gain.data());
  float* const target = bus + (from - firstFrame);
  const double rate = sampleRate_;
  for (int k = 0; k < n; ++k) {
    // Cycles advanced per frame: 440 Hz at a rate of 44000 gives 0.01.
    const double dt = frequency[k] / rate;
    target[k] += static_cast<float>(waveSample(slot.voice.shape, slot.phase, dt)) * gain[k];
    slot.phase += dt;
    // Wrapping keeps the phase in the [0, 1) range that waveSample requires.
    slot.phase -= std::floor(slot.phase);
  }
}

}  // namespace pellora
