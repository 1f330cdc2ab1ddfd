/*
 * Takes measurements from rendered samples so that tests can judge pitch, level and onset by the
 * sound itself. measureGlide() fits its line to the times from zeroCrossings(), and strongestOf()
 * ranks its candidates by goertzelPower(). Frame ranges are cut off at the end of the span, so a
 * short buffer yields less signal, not a read past its end.
 */
#include "signal_probe.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace pellora {

std::vector<double> zeroCrossings(std::span<const float> x, std::size_t from, std::size_t to,
                                  double rate) {
  std::vector<double> times;
  to = std::min(to, x.size());
  for (std::size_t i = from + 1; i < to; ++i) {
    const double a = x[i - 1];
    const double b = x[i];
    // Zero counts as positive, so a and b can't be equal here and the division is sound. With a =
    // -1 and b = 3 the crossing lies 0.25 of a frame after i - 1.
    if ((a < 0) != (b < 0)) times.push_back((static_cast<double>(i - 1) + a / (a - b)) / rate);
  }
  return times;
}

Glide measureGlide(std::span<const float> x, double t0, double t1, double rate) {
  // A margin of 2 ms keeps the first and last half periods, cut by the edges, out.
  const auto from = static_cast<std::size_t>((t0 + 0.002) * rate);
  const auto to = static_cast<std::size_t>((t1 - 0.002) * rate);
  const std::vector<double> z = zeroCrossings(x, from, to, rate);
  double n = 0, st = 0, sy = 0, stt = 0, sty = 0;
  for (std::size_t i = 1; i < z.size(); ++i) {
    const double t = (z[i] + z[i - 1]) / 2;
    // Crossings 0.5 ms apart give 1 / (2 * 0.0005) = 1000 Hz.
    const double y = std::log(1 / (2 * (z[i] - z[i - 1])));  // half a period apart
    n += 1;
    st += t;
    sy += y;
    stt += t * t;
    sty += t * y;
  }
  // A line needs two intervals, thus three crossings; with one, the divisor below would be 0. The
  // result is then 0 Hz at both ends.
  if (n < 2) return {};
  const double slope = (n * sty - st * sy) / (n * stt - st * st);
  const double level = (sy - slope * st) / n;
  return {std::exp(level + slope * t0), std::exp(level + slope * t1)};
}

double goertzelPower(std::span<const float> x, std::size_t from, std::size_t count, double hz,
                     double rate) {
  const double coeff = 2 * std::cos(2 * std::numbers::pi * hz / rate);
  double s1 = 0, s2 = 0;
  for (std::size_t i = from; i < from + count && i < x.size(); ++i) {
    const double s = x[i] + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // Not divided by the frame count, so compare powers only over stretches of equal length.
  return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

double strongestOf(std::span<const float> x, std::size_t from, std::size_t count,
                   std::span<const double> candidatesHz, double rate) {
  // Starting below zero lets the first candidate win on silence. Ties keep the earlier candidate,
  // and an empty list gives 0.
  double best = 0, bestPower = -1;
  for (double hz : candidatesHz) {
    const double p = goertzelPower(x, from, count, hz, rate);
    if (p > bestPower) {
      bestPower = p;
      best = hz;
    }
  }
  return best;
}

double peakLevel(std::span<const float> x, std::size_t from, std::size_t to) {
  double peak = 0;
  for (std::size_t i = from; i < to && i < x.size(); ++i)
    peak = std::max(peak, std::fabs(double{x[i]}));
  return peak;
}

std::size_t firstSound(std::span<const float> x) {
  std::size_t i = 0;
  while (i < x.size() && x[i] == 0)
    ++i;
  return i;
}

std::vector<float> readCapture(const std::string& file) {
  std::vector<float> samples;
  std::ifstream in(file, std::ios::binary);
  float s = 0;
  // Reads floats in the machine's own byte order; an incomplete sample at the end fails the read
  // and is dropped.
  while (in.read(reinterpret_cast<char*>(&s), sizeof s))
    samples.push_back(s);
  return samples;
}

}  // namespace pellora
