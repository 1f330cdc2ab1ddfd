#include "core/solver.h"

#include <algorithm>
#include <bit>

namespace pellora {
namespace {

// ---------------------------------------------------------------------------------------
// Tube codes: one tube as a number, its length in the low byte and its units bottom first in
// the bytes above; bytes past the length are zero. Different tubes have different codes.
// ---------------------------------------------------------------------------------------

using Code = std::uint64_t;

constexpr int sizeOf(Code c) {
  return static_cast<int>(c & 0xff);
}
constexpr int unitOf(Code c, int i) {
  return static_cast<int>((c >> (8 + 8 * i)) & 0xff);
}

Code encode(const Tube& tube) {
  Code c = static_cast<Code>(tube.size());
  for (int i = 0; i < tube.size(); ++i)
    c |= static_cast<Code>(tube[i]) << (8 + 8 * i);
  return c;
}

// Units equal to the top, counted down from the top without a break. Bytes equal to the top
// turn to zero under the XOR; the highest byte left standing ends the run.
int runOf(Code c) {
  const int n = sizeOf(c);
  if (n == 0) return 0;
  const std::uint32_t units = static_cast<std::uint32_t>(c >> 8);
  const std::uint32_t top = (units >> (8 * (n - 1))) & 0xff;
  const std::uint32_t mask = n == kTubeCapacity ? 0xffffffffu : (1u << (8 * n)) - 1;
  const std::uint32_t differ = (units ^ (top * 0x01010101u)) & mask;
  if (differ == 0) return n;
  return n - 1 - (31 - std::countl_zero(differ)) / 8;
}

using Info = Solver::Info;

Info infoOf(Code c) {
  const int size = sizeOf(c);
  return Info{static_cast<std::uint8_t>(size),
              static_cast<std::uint8_t>(size ? unitOf(c, size - 1) : 0),
              static_cast<std::uint8_t>(runOf(c))};
}

// Neither empty nor complete.
int unfinishedInfo(Info i) {
  return i.size != 0 && i.run != kTubeCapacity;
}

// The two tubes after pouring `from` (whose top run is `run`) onto `to`; the pour must be
// legal. Returns the units moved.
int pourCodes(Code& from, Code& to, int run) {
  const int fromSize = sizeOf(from);
  const int toSize = sizeOf(to);
  const int moved = std::min(run, kTubeCapacity - toSize);
  const Code colour = static_cast<Code>(unitOf(from, fromSize - 1));
  const int kept = fromSize - moved;
  from = (from & ((Code{1} << (8 + 8 * kept)) - 1) & ~Code{0xff}) | static_cast<Code>(kept);
  to = (to & ~Code{0xff}) | static_cast<Code>(toSize + moved);
  for (int i = toSize; i < toSize + moved; ++i)
    to |= colour << (8 + 8 * i);
  return moved;
}

// One code's share of a state's hash; a state's hash is the sum over its tubes, so it
// ignores tube order and follows a pour by replacing two shares.
Code share(Code c) {
  c += 0x9E3779B97F4A7C15ull;
  c = (c ^ (c >> 30)) * 0xBF58476D1CE4E5B9ull;
  c = (c ^ (c >> 27)) * 0x94D049BB133111EBull;
  return c ^ (c >> 31);
}

// Replaces one `out` in the sorted key by `in`, keeping it sorted: one step of an insertion
// sort from where `out` stood.
void replaceSorted(Code* key, int n, Code out, Code in) {
  int i = 0;
  while (key[i] != out)
    ++i;
  if (in > out) {
    for (; i + 1 < n && key[i + 1] < in; ++i)
      key[i] = key[i + 1];
  } else {
    for (; i > 0 && key[i - 1] > in; --i)
      key[i] = key[i - 1];
  }
  key[i] = in;
}

// Move scores: +10 onto a non-empty tube, +5 when the run fills the target, -3 into an empty
// tube. A run of 4 is a complete tube and never pours, so only 15, 10 and -3 occur. The
// candidates are tried by score, best first; candidates of one score keep the order they were
// found in (sources ascending, then targets ascending).

}  // namespace

SolveResult Solver::solve(std::span<const Tube> state, int budget) {
  if (state.size() > static_cast<std::size_t>(kSolverMostTubes)) return SolveResult{-1, 0};
  width_ = static_cast<int>(state.size());
  pairs_ = std::max(width_ * (width_ - 1), 1);
  budget_ = budget;
  nodes_ = 0;
  const std::size_t depths = kSolverMaxDepth + 2;  // visits happen at depths 0 .. 201
  codes_.resize(depths * width_);
  keys_.resize(depths * width_);
  info_.resize(depths * width_);
  hashes_.resize(depths);
  unfinished_.resize(depths);
  candidates_.resize(depths * pairs_);
  scratch_.resize(2 * pairs_);
  targets_.resize(width_);
  nextSameTop_.resize(width_);
  visited_.reset(width_);

  // The root takes the same steps as any other visit.
  Code* codes = codesAt(0);
  std::transform(state.begin(), state.end(), codes, encode);
  std::transform(codes, codes + width_, infoAt(0), infoOf);
  const Info* info = infoAt(0);
  unfinished_[0] = 0;
  for (int i = 0; i < width_; ++i)
    unfinished_[0] += unfinishedInfo(info[i]);
  if (unfinished_[0] == 0) return SolveResult{0, 0};
  if (++nodes_ > budget_) return SolveResult{-1, nodes_};
  Code* key = keyAt(0);
  std::copy(codes, codes + width_, key);
  std::sort(key, key + width_);
  hashes_[0] = 0;
  for (int i = 0; i < width_; ++i)
    hashes_[0] += share(codes[i]);
  visited_.insert({key, static_cast<std::size_t>(width_)}, hashes_[0]);
  const int found = expand(0);
  return SolveResult{found, nodes_};
}

int Solver::collect(int depth) {
  Pour* best = candidates_.data() + static_cast<std::size_t>(depth) * pairs_;  // score 15
  Pour* onto = scratch_.data();                                                // score 10
  Pour* empty = scratch_.data() + pairs_;                                      // score -3
  int nBest = 0, nOnto = 0, nEmpty = 0;

  // Targets: the empty tubes, and the tubes with room chained by top colour. One pass from
  // the last tube down leaves each chain in ascending order and the empty tubes descending.
  const Info* info = infoAt(depth);
  std::uint8_t* empties = targets_.data();
  int nEmpties = 0;
  if (++stamp_ == 0) {  // wrapped: stale stamps could look current again
    chainStamp_.fill(0);
    stamp_ = 1;
  }
  for (int t = width_ - 1; t >= 0; --t) {
    const int size = info[t].size;
    if (size == 0) {
      empties[nEmpties++] = static_cast<std::uint8_t>(t);
    } else if (size < kTubeCapacity) {
      const int top = info[t].top;
      nextSameTop_[t] = chainStamp_[top] == stamp_ ? chainHead_[top] : kNoTube;
      chainHead_[top] = static_cast<std::uint8_t>(t);
      chainStamp_[top] = stamp_;
    }
  }

  for (int s = 0; s < width_; ++s) {
    const int size = info[s].size;
    const int run = info[s].run;
    if (size == 0 || run == kTubeCapacity) continue;  // nothing to give, or complete
    const int top = info[s].top;
    if (chainStamp_[top] == stamp_) {
      for (int t = chainHead_[top]; t != kNoTube; t = nextSameTop_[t]) {
        if (t == s) continue;
        const Pour pour{static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(t)};
        if (info[t].size + run >= kTubeCapacity)
          best[nBest++] = pour;
        else
          onto[nOnto++] = pour;
      }
    }
    if (run == size) continue;  // a plain tube is never moved into an empty one
    for (int e = nEmpties - 1; e >= 0; --e)
      empty[nEmpty++] = Pour{static_cast<std::uint8_t>(s), empties[e]};
  }
  std::copy(onto, onto + nOnto, best + nBest);
  std::copy(empty, empty + nEmpty, best + nBest + nOnto);
  return nBest + nOnto + nEmpty;
}

int Solver::expand(int depth) {
  const int count = collect(depth);
  const Pour* pours = candidates_.data() + static_cast<std::size_t>(depth) * pairs_;
  const Code* codes = codesAt(depth);
  const Info* info = infoAt(depth);
  const Code* key = keyAt(depth);
  const int child = depth + 1;

  for (int i = 0; i < count; ++i) {
    const int s = pours[i].s, t = pours[i].t;
    Code from = codes[s], to = codes[t];
    const int moved = pourCodes(from, to, info[s].run);
    const Info source = info[s], target = info[t];

    // 1. Solved? Only the two poured tubes changed. The source gave its top away so it is not
    // complete; the target is complete when it is full and the run reaches the bottom.
    const int toSize = target.size + moved;
    const int toRun = target.run + moved;  // an empty tube has a run of 0
    const bool toUnfinished = toSize < kTubeCapacity || toRun < kTubeCapacity;
    const int unfinished = unfinished_[depth] - unfinishedInfo(source) - unfinishedInfo(target) +
                           (source.size > moved) + toUnfinished;
    if (unfinished == 0) return child;

    // 2. Count the visit.
    if (++nodes_ > budget_ || child > kSolverMaxDepth) continue;

    // 3. Seen before?
    Code* childKey = keyAt(child);
    std::copy(key, key + width_, childKey);
    replaceSorted(childKey, width_, codes[s], from);
    replaceSorted(childKey, width_, codes[t], to);
    const Code hash = hashes_[depth] - share(codes[s]) - share(codes[t]) + share(from) + share(to);
    if (!visited_.insert({childKey, static_cast<std::size_t>(width_)}, hash)) continue;

    // 4. Expand it.
    Code* childCodes = codesAt(child);
    std::copy(codes, codes + width_, childCodes);
    childCodes[s] = from;
    childCodes[t] = to;
    Info* childInfo = infoAt(child);
    std::copy(info, info + width_, childInfo);
    childInfo[s] = infoOf(from);
    childInfo[t] =
        Info{static_cast<std::uint8_t>(toSize), source.top, static_cast<std::uint8_t>(toRun)};
    hashes_[child] = hash;
    unfinished_[child] = unfinished;
    const int found = expand(child);
    if (found >= 0) return found;
  }
  return -1;
}

SolveResult solve(std::span<const Tube> state, int budget) {
  thread_local Solver solver;
  return solver.solve(state, budget);
}

}  // namespace pellora
