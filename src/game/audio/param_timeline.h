// ParamTimeline: the automation of one audio parameter (an oscillator's frequency, a gain
// stage's gain) on the audio clock, with the two events every sound of the game is made of:
// set a value at a time, and ramp exponentially to a value, reaching it at a time.
//
// Between events the usual audio-graph rules hold: before the first event the parameter has
// its default value; a set holds its value until the next event; a ramp runs from the value
// and time of the event before it, v0 * (v1 / v0)^((t - t0) / (t1 - t0)), and holds v1
// after t1 (a ramp between values of opposite sign, or from 0, holds v0 until t1). Events
// are kept in time order; one added at the time of existing events goes after them.
//
// A fixed number of events and no pointers, so timelines are copied through the command ring
// into the audio thread's voice pool.
#pragma once

#include <array>
#include <cstdint>

namespace pellora {

class ParamTimeline {
 public:
  static constexpr int kCapacity = 4;

  explicit ParamTimeline(double defaultValue = 0) : default_(defaultValue) {}

  // Both return false (and add nothing) for a full timeline, a negative or non-finite time or
  // a non-finite value; the ramp also refuses a target of 0, which it could never reach.
  bool setValueAtTime(double value, double time);
  bool exponentialRampToValueAtTime(double value, double time);

  [[nodiscard]] double valueAt(double time) const;  // exact, time in seconds

  // The values at frames firstFrame .. firstFrame + count - 1 of a clock at sampleRate Hz.
  // Exponential stretches are stepped by a constant ratio from an exact value at the start of
  // each stretch, so a buffer costs one pow per stretch, not one per frame.
  void fill(std::int64_t firstFrame, int count, double sampleRate, float* out) const;

  [[nodiscard]] int size() const { return count_; }

 private:
  enum class Kind : std::uint8_t { set, ramp };
  struct Event {
    Kind kind = Kind::set;
    double value = 0;
    double time = 0;
  };
  // The stretch of the timeline that holds `time`: a constant v0 or a ramp v0 -> v1 over
  // [t0, t1); `end` is when the stretch gives way to the next (infinite for the last).
  struct Stretch {
    bool ramp = false;
    double v0 = 0, v1 = 0, t0 = 0, t1 = 0, end = 0;
    [[nodiscard]] double at(double time) const;
  };

  bool insert(Event event);
  [[nodiscard]] Stretch stretchAt(double time) const;

  std::array<Event, kCapacity> events_{};
  int count_ = 0;
  double default_;
};

}  // namespace pellora
