// The built-in player's planning half: the rules of a strike played on a plain
// Board (no scene objects), and the scores that pick the strike to make.
//
// The rules are the game's own (game/rules/chain_rules.h): a jewel joins at
// the index it strikes and the struck entry and all below move one down; the
// run that holds it goes with everything below it, and the rings standing
// lower than the run's top drop; a fireball's or a transparent ball's stretch
// goes the same way; a struck bonus leaves the chain (a bomb's blast takes
// every entry and ring within its reach). The scores are in jewels: one for each entry that leaves,
// much more for a ring, and a lost level for a chain stranded above a ring or
// a camera with no height left to spare.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/rules/angles.h"
#include "game/rules/chain_rules.h"
#include "game/runner/auto_player.h"

namespace gs {

namespace {

using Board = AutoPlayer::Board;
using Ball = AutoPlayer::Ball;
using Gain = AutoPlayer::Gain;
using chain_rules::kSlotStep;

constexpr float kRingValue = 30.f;     // a dropped ring opens the whole chain above it
constexpr float kStranded = -1000.f;   // no throw can ever strike the chain again
constexpr float kCaught = -600.f;      // the camera touches the lowest jewel
constexpr float kWon = 200.f;          // the chain is empty
constexpr float kNextWeight = 0.9f;    // the waiting ball's reply
constexpr float kChanceWeight = 0.6f;  // what an unknown further ball may do

float PickupValue(Board::Kind kind, float margin) {
  switch (kind) {
    case Board::kLaser:
      return 14.f;  // five seconds of a beam that takes a jewel every 0.18 s
    case Board::kTransparent:
      return 12.f;  // two balls that take four entries each, whatever their colours
    case Board::kPause:
      return margin < 2.f ? 6.f : 2.5f;  // six seconds without the climb
    case Board::kPointer:
      return 0.5f;
    default:
      return 0.f;
  }
}

float SlotYOf(const Board& b, int i) {
  if (i >= 0 && i < static_cast<int>(b.slotY.size())) return b.slotY[static_cast<size_t>(i)];
  const float last = b.slotY.empty() ? 0.f : b.slotY.back();
  const int lastIndex = static_cast<int>(b.slotY.size()) - 1;
  return last - kSlotStep * static_cast<float>(i - lastIndex);
}

// Everything from `s` down leaves the chain; the rings below entry s drop.
void RemoveFrom(Board& b, int s, Gain& g) {
  const int n = static_cast<int>(b.chain.size());
  g.removed += n - s;
  g.firstChanged = std::min(g.firstChanged, s);
  const auto dropped =
      std::remove_if(b.rings.begin(), b.rings.end(), [s](int r) { return chain_rules::RingDropsAtSlot(r, s); });
  g.ringsDropped += static_cast<int>(b.rings.end() - dropped);
  b.rings.erase(dropped, b.rings.end());
  b.chain.resize(static_cast<size_t>(s));
}

void BombBlast(Board& b, int k, Gain& g) {
  // The blast is centred where the ball touched the bomb, just below it.
  const float y0 = SlotYOf(b, k) - (b.bombRadius + b.ballRadius);
  // Slots i and k stand this far apart across the helix.
  const float halfTurn = 0.5f * chain_rules::SlotTurn(b.perCoil);
  for (int i = static_cast<int>(b.chain.size()) - 1; i >= 0; --i) {
    const float dy = SlotYOf(b, i) - y0;
    const float chord = 2.f * b.jewelLine * std::sin(std::abs(static_cast<float>(i - k)) * halfTurn * kDegToRad);
    const float reach = chain_rules::kBombRadius + b.jewelRadius;
    if (dy * dy + chord * chord < reach * reach) {
      b.chain.erase(b.chain.begin() + i);
      ++g.removed;
      g.firstChanged = i;  // the loop runs upward
    }
  }
  const auto dropped = std::remove_if(b.rings.begin(), b.rings.end(), [&](int r) {
    return std::abs(SlotYOf(b, r) - y0) < chain_rules::kBombRadius + b.ringHalfHeight;
  });
  g.ringsDropped += static_cast<int>(b.rings.end() - dropped);
  b.rings.erase(dropped, b.rings.end());
}

// The entry a run of colour `c` would start at if a jewel of colour c joined
// at k, or -1 when it would make no run.
int RunStart(const Board& b, int k, int c) {
  const auto run = chain_rules::FindRun(static_cast<int>(b.chain.size()) + 1, k, [&b, k, c](int j) {
    return j < k ? b.chain[static_cast<size_t>(j)].colour : j == k ? c : b.chain[static_cast<size_t>(j - 1)].colour;
  });
  return run ? run->start : -1;
}

// Below the lowest ring there is no jewel a thrown one could join (nor a bomb
// to blow the ring away): no run can ever reach above the ring again.
bool Stranded(const Board& b) {
  const int lowest = b.LowestRing();
  if (b.chain.empty() || lowest < 0) return false;
  for (size_t i = static_cast<size_t>(lowest); i < b.chain.size(); ++i)
    if (b.chain[i].kind == Board::kJewel || b.chain[i].kind == Board::kBomb) return false;
  return true;
}

// The colour counts of a board's first entries, known from the board a search
// started from: the boards it meets keep that one's entries up to the first
// a strike changed. counts[i] are those of entries 0 to i - 1.
struct KnownCounts {
  const std::vector<std::array<int, 16>>* counts = nullptr;
  int unchanged = 0;  // entries as they were in the search's first board

  static void Of(const Board& b, std::vector<std::array<int, 16>>& out) {
    out.resize(b.chain.size() + 1);
    out[0].fill(0);
    for (size_t i = 0; i < b.chain.size(); ++i) {
      out[i + 1] = out[i];
      const int c = b.chain[i].colour;
      if (c >= 0 && c < 16) ++out[i + 1][static_cast<size_t>(c)];
    }
  }
};

// What a further ball of unknown colour may be worth on this board: for each
// colour, its share of the chain times the best strike it would have.
float Chances(const Board& b, KnownCounts known = {}) {
  const int n = static_cast<int>(b.chain.size());
  if (n == 0) return 0.f;
  thread_local std::vector<int> reach;
  bool waste = false;
  AutoPlayer::Reachable(b, reach, waste);
  float pickup = 0.f;
  for (int k : reach)
    if (b.chain[static_cast<size_t>(k)].kind != Board::kJewel)
      pickup = std::max(pickup, PickupValue(b.chain[static_cast<size_t>(k)].kind, b.margin));
  // Colour shares, counted once (the ball supply draws by them).
  int counts[16] = {};
  const int colours = std::min(b.colours, 16);
  size_t from = 0;
  if (known.counts) {
    from = static_cast<size_t>(std::clamp(known.unchanged, 0, n));
    for (int c = 0; c < colours; ++c) counts[c] = (*known.counts)[from][static_cast<size_t>(c)];
  }
  for (size_t i = from; i < b.chain.size(); ++i) {
    const int c = b.chain[i].colour;
    if (c >= 0 && c < colours) ++counts[c];
  }
  // The rings in order: those a run from s drops stand below it.
  thread_local std::vector<int> rings;
  rings.assign(b.rings.begin(), b.rings.end());
  std::sort(rings.begin(), rings.end());
  // A jewel of colour c joining at k makes a run only beside one of its
  // colour, at k - 1 or at k (which moves down): only those two colours are
  // tried at each k.
  float best[16];
  for (int c = 0; c < colours; ++c) best[c] = pickup;
  for (int k : reach) {
    if (b.chain[static_cast<size_t>(k)].kind != Board::kJewel) continue;
    const int above = k > 0 ? b.chain[static_cast<size_t>(k - 1)].colour : -1;
    const int here = b.chain[static_cast<size_t>(k)].colour;
    const int tried[2] = {above, here == above ? -1 : here};
    for (const int c : tried) {
      if (c < 0 || c >= colours || counts[c] == 0) continue;
      const int s = RunStart(b, k, c);
      if (s < 0) continue;
      // The rings a run from s drops are the last ones; a ring at s itself
      // strands what stands above it.
      const auto drops =
          std::partition_point(rings.begin(), rings.end(), [s](int r) { return !chain_rules::RingDropsAtSlot(r, s); });
      const int dropped = static_cast<int>(rings.end() - drops);
      if (s > 0 && drops != rings.begin() && *(drops - 1) == s) continue;
      best[c] = std::max(best[c], static_cast<float>(n + 1 - s) + kRingValue * static_cast<float>(dropped) + 1.5f);
    }
  }
  float total = 0.f;
  for (int c = 0; c < colours; ++c)
    if (counts[c] > 0) total += static_cast<float>(counts[c]) / static_cast<float>(n) * best[c];
  return total;
}

// The chances of the boards ChooseLaserTarget meets, by their place in its
// search (the entry the beam takes, then the strike of the reply), kept while
// it is asked about the same board again: the beam is re-aimed every few
// frames, and the chain changes far less often. The same place then holds the
// same board, whose chances differ only by the side of the pause's margin its
// own margin stands on (PickupValue), so they are kept for each side.
class LaserChances {
 public:
  void For(const Board& board, Ball ready) {
    if (Same(board, ready)) return;
    chain_ = board.chain;
    rings_ = board.rings;
    slotY_ = board.slotY;
    colours_ = board.colours;
    perCoil_ = board.perCoil;
    jewelRadius_ = board.jewelRadius;
    ready_ = ready;
    stride_ = board.perCoil + 2;  // a reply's strikes: at most a coil of entries and a throw into the air
    values_.assign(static_cast<size_t>((board.chain.size() + 1) * stride_ * 2), kUnknown);
    counts_.clear();
  }
  // The chances of board `b`, met after the beam took entry k (-1: none) and,
  // for i >= 0, the reply's i-th strike.
  // `unchanged` entries of b are those of the board asked about.
  float Get(int k, int i, const Board& b, int unchanged) {
    const size_t at = (static_cast<size_t>(k + 1) * static_cast<size_t>(stride_) + static_cast<size_t>(i + 1)) * 2 +
                      (b.margin < 2.f ? 1 : 0);
    const bool kept = i + 1 < stride_ && at < values_.size();
    if (kept && values_[at] != kUnknown) return values_[at];
    if (counts_.empty()) {
      thread_local Board first;
      first.chain = chain_;
      KnownCounts::Of(first, counts_);
    }
    const float v = Chances(b, {&counts_, unchanged});
    if (kept) values_[at] = v;
    return v;
  }

 private:
  static constexpr float kUnknown = -1.f;  // chances are never below 0

  bool Same(const Board& b, Ball ready) const {
    if (b.colours != colours_ || b.perCoil != perCoil_ || b.jewelRadius != jewelRadius_ || ready.kind != ready_.kind ||
        ready.colour != ready_.colour || b.rings != rings_ || b.slotY != slotY_ || b.chain.size() != chain_.size())
      return false;
    for (size_t i = 0; i < chain_.size(); ++i)
      if (b.chain[i].kind != chain_[i].kind || b.chain[i].colour != chain_[i].colour) return false;
    return true;
  }

  std::vector<Board::Entry> chain_;
  std::vector<int> rings_;
  std::vector<float> slotY_;
  int colours_ = -1, perCoil_ = -1;
  float jewelRadius_ = -1.f;
  Ball ready_;
  int stride_ = 0;
  std::vector<float> values_;
  std::vector<std::array<int, 16>> counts_;  // of the board's first entries, made when first needed
};

// A jewel joining at reach[i] leaves the same chain as one joining just above,
// when the entry above is of its colour: one of the two is enough to try.
bool SameAsAbove(const Board& b, const std::vector<int>& reach, size_t i, Ball ball) {
  if (i == 0 || ball.kind != Ball::kJewel || reach[i] < 1 || reach[i - 1] != reach[i] - 1) return false;
  const Board::Entry& above = b.chain[static_cast<size_t>(reach[i] - 1)];
  const Board::Entry& here = b.chain[static_cast<size_t>(reach[i])];
  return above.kind == Board::kJewel && here.kind == Board::kJewel && above.colour == ball.colour;
}

// The camera, the combo and the margin after a strike.
void Advance(const Board& before, const Gain& g, Board& after) {
  after.margin -= before.climb;
  if (g.grew) after.margin -= kSlotStep;
  const int lost = static_cast<int>(before.chain.size()) + (g.grew ? 1 : 0) - static_cast<int>(after.chain.size());
  if (g.removed > 0 && lost > 0)
    after.margin =
        std::min(after.margin + kSlotStep * static_cast<float>(lost), std::max(after.margin, before.resetMargin));
  after.combo = AutoPlayer::ComboAfter(before.combo, before.maxCombo, g);
}

// The best reply of `ball` on board `b1`: of the strikes it could make there,
// the best scored with what a further ball may then do (`chancesAfter(i, b2,
// g)` after the i-th strike, which left b2). Where a reply must be played it
// is the best strike alone; else no better than `unplayed`, what b1 is worth
// as it stands, which is also the answer where there is no strike at all.
template <class ChancesAfter>
float BestReply(const Board& b1, Ball ball, float unplayed, bool mustPlay, ChancesAfter&& chancesAfter) {
  thread_local Board b2;
  thread_local std::vector<int> reach;
  bool waste = false;
  AutoPlayer::Reachable(b1, reach, waste);
  if (waste) reach.push_back(-1);
  float reply = mustPlay && !reach.empty() ? -1e30f : unplayed;
  for (size_t i = 0; i < reach.size(); ++i) {
    if (SameAsAbove(b1, reach, i, ball)) continue;
    b2 = b1;
    const Gain g = AutoPlayer::Strike(b2, ball, reach[i]);
    Advance(b1, g, b2);
    float s = AutoPlayer::Score(b1, g, b2);
    if (!b2.chain.empty() && s > kStranded * 0.5f) s += kChanceWeight * chancesAfter(static_cast<int>(i), b2, g);
    reply = std::max(reply, s);
  }
  return reply;
}

}  // namespace

int AutoPlayer::ComboAfter(int combo, int maxCombo, const Gain& g) {
  // A run counts; a jewel that stays, or a fireball's or transparent ball's
  // stretch, ends the count; a bonus struck leaves it as it was.
  using chain_rules::ComboStep;
  const ComboStep step = g.run                                                    ? ComboStep::kRun
                         : (g.grew || g.removed > 0) && g.pickup == Board::kJewel ? ComboStep::kBreak
                                                                                  : ComboStep::kKeep;
  return chain_rules::ComboAfter(combo, maxCombo, step).count;
}

int AutoPlayer::Board::LowestRing() const {
  int lowest = -1;
  for (int r : rings) lowest = std::max(lowest, r);
  return lowest;
}

AutoPlayer::Gain AutoPlayer::Strike(Board& b, Ball ball, int k) {
  Gain g;
  const int n = static_cast<int>(b.chain.size());
  if (ball.kind == Ball::kNone || k < 0 || k >= n) return g;
  const Board::Entry e = b.chain[static_cast<size_t>(k)];
  if (e.kind == Board::kOther) return g;
  if (e.kind != Board::kJewel) {
    g.pickup = e.kind;
    if (e.kind == Board::kBomb) {
      BombBlast(b, k, g);
    } else {
      b.chain.erase(b.chain.begin() + k);
      g.removed = 1;
      g.firstChanged = k;
    }
    return g;
  }
  switch (ball.kind) {
    case Ball::kJewel: {
      b.chain.insert(b.chain.begin() + k, Board::Entry{ball.colour, Board::kJewel});
      g.firstChanged = k;
      const auto run = chain_rules::FindRun(n + 1, k, [&b](int i) { return b.chain[static_cast<size_t>(i)].colour; });
      if (run) {
        RemoveFrom(b, run->start, g);
        g.run = true;
      } else {
        g.grew = true;
      }
      return g;
    }
    case Ball::kFireball:
      if (const auto stretch = chain_rules::FireballStretch(n, k)) RemoveFrom(b, stretch->start, g);
      return g;
    case Ball::kTransparent:
      if (const auto stretch = chain_rules::TransparentStretch(n, k)) RemoveFrom(b, stretch->start, g);
      return g;
    default:
      return g;
  }
}

void AutoPlayer::Reachable(const Board& b, std::vector<int>& out, bool& waste) {
  out.clear();
  const int n = static_cast<int>(b.chain.size());
  const int ring = b.LowestRing();
  const int lo = std::max({0, ring, n - b.perCoil});
  for (int k = lo; k < n; ++k) out.push_back(k);
  waste = n - std::max(0, ring) < b.perCoil - 1;
}

float AutoPlayer::Score(const Board& before, const Gain& g, const Board& after) {
  float s = static_cast<float>(g.removed) + kRingValue * static_cast<float>(g.ringsDropped);
  s += PickupValue(g.pickup, before.margin);
  if (g.run) {
    s += 1.5f;
    // A fireball comes.
    if (chain_rules::ComboAfter(before.combo, before.maxCombo, chain_rules::ComboStep::kRun).fireball) s += 6.f;
  }
  if (g.grew) s -= 1.f;
  // A chain emptied by taking a bonus never starts the chest phase.
  if (after.chain.empty()) return s + (g.pickup == Board::kJewel || g.pickup == Board::kBomb ? kWon : kStranded);
  if (Stranded(after)) return s + kStranded;
  if (after.margin < 0.25f) s += kCaught;
  return s;
}

int AutoPlayer::ChooseOption(const Board& board, const std::vector<Option>& options, Ball ready, Ball next) {
  thread_local Board b1;
  thread_local std::vector<std::array<int, 16>> counts;
  KnownCounts::Of(board, counts);
  int best = -1;
  float bestScore = -1e30f;
  for (size_t o = 0; o < options.size(); ++o) {
    b1 = board;
    const Gain g1 = Strike(b1, ready, options[o].struck);
    Advance(board, g1, b1);
    float total = Score(board, g1, b1);
    if (!options[o].robust) total -= 3.f;
    if (!b1.chain.empty() && total > kStranded * 0.5f) {
      float reply = kChanceWeight * Chances(b1, {&counts, g1.firstChanged});
      if (next.kind != Ball::kNone)
        reply = BestReply(b1, next, reply, /*mustPlay=*/true, [&](int, const Board& b2, const Gain& g2) {
          return Chances(b2, {&counts, std::min(g1.firstChanged, g2.firstChanged)});
        });
      total += kNextWeight * reply;
    }
    if (total > bestScore) {
      bestScore = total;
      best = static_cast<int>(o);
    }
  }
  return best;
}

int AutoPlayer::ChooseLaserTarget(const Board& board, const std::vector<int>& targets, Ball ready) {
  thread_local Board b1;
  thread_local LaserChances chances;
  chances.For(board, ready);
  int best = -1;
  float bestScore = -1e30f;
  const int n = static_cast<int>(board.chain.size());
  for (int k : targets) {
    float score = 0.f;
    b1 = board;
    if (k >= 0 && k < n) {
      // The beam knocks the entry off; a bonus it takes gives nothing.
      const Board::Entry e = b1.chain[static_cast<size_t>(k)];
      b1.chain.erase(b1.chain.begin() + k);
      if (k == n - 1) b1.margin = std::min(b1.margin + kSlotStep, std::max(b1.margin, b1.resetMargin));
      score = 1.f - PickupValue(e.kind, board.margin);
    }
    if (b1.chain.empty()) {
      score += kWon;
    } else if (Stranded(b1)) {
      score += kStranded;
    } else {
      // Set the board up for the ball that waits for the laser to end.
      const int kept = k >= 0 && k < n ? k : n;
      float reply = kChanceWeight * chances.Get(k, -1, b1, kept);
      if (ready.kind != Ball::kNone)
        reply = BestReply(b1, ready, reply, /*mustPlay=*/false, [&](int i, const Board& b2, const Gain& g) {
          return chances.Get(k, i, b2, std::min(kept, g.firstChanged));
        });
      score += kNextWeight * reply;
    }
    if (score > bestScore) {
      bestScore = score;
      best = k;
    }
  }
  return best;
}

}  // namespace gs
