#pragma once
// How well the built-in player plays. The expert is the player as it always
// was: it plans two throws ahead and its hand is exact. The others play the
// way people do:
//   - casual: plans the ready ball only (the waiting ball is not weighed),
//     takes a few tenths of a second before each throw and aims with an
//     error of a few degrees;
//   - novice: looks only at what stands in front of it, within a small turn,
//     takes a colour match there when it sees one (else builds a pair, else
//     throws at what is straight ahead), with a wider error and a slower hand.
//
// The human errors are drawn from the hand's own random source, seeded from
// the run's seed: the game's source (World::GameRandom) is never touched, so
// the game draws exactly as it would for the same touches, and a recorded run
// replays exactly. The expert's hand draws nothing at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/random.h"

namespace gs {

enum class Skill : int8_t { kExpert, kCasual, kNovice };

std::optional<Skill> ParseSkill(std::string_view name);
const char* SkillName(Skill skill);
// "expert,casual": the names, in order, as --skill takes them.
std::string SkillList(const std::vector<Skill>& skills);

struct SkillTraits {
  bool weighsWaitingBall = true;  // plans the waiting ball's reply too
  float sightTurn = 0.f;          // > 0: looks only at aims within this many degrees of its facing
  float aimSpread = 0.f;          // degrees: standard deviation of the aiming error
  float reactionMin = 0.f;        // seconds the hand takes before each throw, drawn evenly
  float reactionMax = 0.f;        //   between these two
  int laserReaim = 4;             // frames between two drags of the laser beam
};

const SkillTraits& TraitsOf(Skill skill);

// The player's hand: the skill's traits and the random source of its errors.
class PlayerHand {
 public:
  PlayerHand(Skill skill, uint32_t runSeed);

  Skill GetSkill() const { return skill_; }
  const SkillTraits& Traits() const { return traits_; }
  // Degrees to add to an aim; 0, with no draw, for an exact hand.
  float AimError();
  // Frames to wait before the next throw; 0, with no draw, for an instant hand.
  int64_t ReactionFrames();
  // True once the hand has waited its reaction time since the first call that
  // found the player ready to throw at `frame`; starts the wait then.
  bool Reacted(int64_t frame);
  // Forgets a wait under way (a new scene, or the throw was made).
  void Reset() { readyAt_ = -1; }

 private:
  Skill skill_;
  SkillTraits traits_;
  Random random_;
  int64_t readyAt_ = -1;
};

}  // namespace gs
