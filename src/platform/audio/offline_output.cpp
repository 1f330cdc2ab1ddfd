/*
 * Renders audio on demand into memory, and wraps construction in an opener that can show each new
 * output to an observer.
 */
#include "platform/audio/offline_output.h"

#include <utility>

namespace pellora {

std::vector<float> OfflineOutput::pull(int frames) {
  if (suspended_ || frames <= 0) return {};
  std::vector<float> out(static_cast<std::size_t>(frames));
  clock_.feed(renderer_, out);
  return out;
}

AudioOutputOpener offlineOpener(std::function<void(OfflineOutput&)> opened) {
  return [opened = std::move(opened)](AudioRenderer& renderer,
                                      int sampleRate) -> std::unique_ptr<AudioOutput> {
    auto output = std::make_unique<OfflineOutput>(renderer, sampleRate);
    // The output is still suspended here; a pointer kept from this call lasts only as long as the
    // returned object.
    if (opened) opened(*output);
    return output;
  };
}

}  // namespace pellora
