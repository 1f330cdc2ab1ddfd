// Wave: the oscillator shapes, each with peak 1 and starting at 0 on its way up.
#pragma once

#include <cstdint>

namespace pellora {

enum class Wave : std::uint8_t { sine, square, triangle };

// One sample at `phase` (cycles, in [0, 1)). `dt` is the frequency over the sample rate: the
// square's two jumps are smoothed over one sample each side (polyBLEP) so high notes do not
// fold back into the audible range. The triangle's harmonics fall fast enough to need none.
[[nodiscard]] double waveSample(Wave wave, double phase, double dt);

}  // namespace pellora
