// The novice's choice: no plan, only what stands in front of it. Of the
// strikes within a small turn it takes the one that clears the most (a colour
// match for a jewel, anything a fireball or a transparent ball takes), else
// puts the jewel beside one of its colour, else throws at what is nearest
// straight ahead, turning to the nearest jewel when none is in sight. It never
// wastes a throw on purpose, and rings, bonuses and the climb are not weighed.
#include <cmath>

#include "game/runner/auto_player.h"

namespace gs {

namespace {

bool JewelOfColour(const AutoPlayer::Board& b, int i, int colour) {
  if (i < 0 || i >= static_cast<int>(b.chain.size())) return false;
  const AutoPlayer::Board::Entry& e = b.chain[static_cast<size_t>(i)];
  return e.kind == AutoPlayer::Board::kJewel && e.colour == colour;
}

}  // namespace

int AutoPlayer::ChooseInSight(const Board& board, const std::vector<Option>& options, Ball ready, float facing,
                              float sightTurn) {
  thread_local Board b;
  int best = -1;
  int bestRank = -1;  // 2: clears, 1: a pair, 0: in sight
  int bestRemoved = 0;
  float bestTurn = 1e9f;
  int nearest = -1;  // nearest of all, for when nothing is in sight
  float nearestTurn = 1e9f;
  for (size_t o = 0; o < options.size(); ++o) {
    const Option& op = options[o];
    // A throw into the air is no choice of a novice's: it turns to the jewels.
    if (op.struck < 0) continue;
    const float turn = std::abs(WrapDegrees(op.azimuth - facing));
    if (turn < nearestTurn) {
      nearestTurn = turn;
      nearest = static_cast<int>(o);
    }
    if (turn > sightTurn) continue;
    int rank = 0, removed = 0;
    b = board;
    const Gain g = Strike(b, ready, op.struck);
    const bool clears = ready.kind == Ball::kJewel ? g.run : g.removed > 0 && g.pickup == Board::kJewel;
    if (clears) {
      rank = 2;
      removed = g.removed;
    } else if (ready.kind == Ball::kJewel &&
               (JewelOfColour(board, op.struck, ready.colour) || JewelOfColour(board, op.struck - 1, ready.colour))) {
      rank = 1;
    }
    const bool better = rank > bestRank || (rank == bestRank && removed > bestRemoved) ||
                        (rank == bestRank && removed == bestRemoved && turn < bestTurn);
    if (better) {
      best = static_cast<int>(o);
      bestRank = rank;
      bestRemoved = removed;
      bestTurn = turn;
    }
  }
  if (best >= 0) return best;
  if (nearest >= 0) return nearest;
  return options.empty() ? -1 : 0;
}

}  // namespace gs
