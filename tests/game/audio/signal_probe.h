// Measurements on rendered sound: where a waveform crosses zero, how a glide's frequency
// runs, how strong one frequency is, how loud a stretch is.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace pellora {

// Times (seconds) at which the signal changes sign within frames [from, to), placed by linear
// interpolation between the two frames either side.
std::vector<double> zeroCrossings(std::span<const float> x, std::size_t from, std::size_t to,
                                  double rate);

// The frequency of a tone sounding over [t0, t1], from the spacing of its zero crossings: the
// least-squares line through log frequency against time (an exponential glide is a straight
// line; a steady tone a flat one), read at t0 and at t1.
struct Glide {
  double startHz = 0;
  double endHz = 0;
};
Glide measureGlide(std::span<const float> x, double t0, double t1, double rate);

// Power of frequency `hz` over frames [from, from + count) (Goertzel).
double goertzelPower(std::span<const float> x, std::size_t from, std::size_t count, double hz,
                     double rate);

// Of the candidate frequencies, the one with the most power over frames [from, from + count).
double strongestOf(std::span<const float> x, std::size_t from, std::size_t count,
                   std::span<const double> candidatesHz, double rate);

double peakLevel(std::span<const float> x, std::size_t from, std::size_t to);  // max |x|

// The index of the first sample that is not exactly 0; the size when all are silent.
std::size_t firstSound(std::span<const float> x);

// The float samples of a raw capture file (SDL's disk driver writes them); empty when the
// file is missing.
std::vector<float> readCapture(const std::string& file);

}  // namespace pellora
