#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>

#include <span>

#include "platform/audio/sample_clock.h"

namespace pellora {
namespace {

constexpr Uint16 kBufferFrames = 512;  // about 11 ms at 48 kHz

// SDL's audio subsystem, held for as long as one device is open (SDL counts the holders).
class AudioSubsystem {
 public:
  AudioSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}
  ~AudioSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  bool ok_;
};

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput(AudioRenderer& renderer, int sampleRate)
      : renderer_(renderer), clock_(sampleRate) {}
  ~SdlAudioOutput() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the device paused. False when there is no driver or no device.
  bool open() {
    if (!subsystem_.ok()) return false;
    SDL_AudioSpec want{};
    want.freq = clock_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our mono float stream to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return device_ != 0;
  }

  [[nodiscard]] double currentTime() const override { return clock_.seconds(); }
  [[nodiscard]] int sampleRate() const override { return clock_.sampleRate(); }
  [[nodiscard]] bool suspended() const override {
    return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
  }
  void resume() override { SDL_PauseAudioDevice(device_, 0); }

 private:
  static void SDLCALL callback(void* self, Uint8* stream, int len) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    const std::span<float> out(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(len) / sizeof(float));
    output.clock_.feed(output.renderer_, out);
  }

  AudioSubsystem subsystem_;  // first in, last out: the device closes before SDL's audio quits
  AudioRenderer& renderer_;
  SampleClock clock_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlAudioOutput(AudioRenderer& renderer, int sampleRate) {
  auto output = std::make_unique<SdlAudioOutput>(renderer, sampleRate);
  if (!output->open()) return nullptr;
  return output;
}

}  // namespace pellora
