// The SDL playback device as an AudioOutput: mono float at the asked rate (SDL converts for
// the hardware), opened paused, fed from SDL's audio thread by SampleClock::feed.
#pragma once

#include <memory>

#include "platform/audio/audio_output.h"

namespace pellora {

// Opens the default playback device; none when SDL has no usable audio driver or device.
// Safe to call again after a failure: each call starts SDL's audio from scratch.
std::unique_ptr<AudioOutput> openSdlAudioOutput(AudioRenderer& renderer, int sampleRate);

}  // namespace pellora
