#include "game/runner/player_skill.h"

#include <cmath>

namespace gs {

namespace {

// Tuned on levels 1-200 so that the three differ clearly: the expert clears
// nearly every level; the casual player clears nearly all of the first 60 and
// falls away where the sixth colour comes in (level 70), its pace no longer
// keeping up with the climb; the novice clears most of the first levels and
// few after level 10. The aiming error costs less than the pace: a few degrees
// rarely move a throw off the jewel aimed at (they are 20 degrees apart).
constexpr SkillTraits kExpert{};
constexpr SkillTraits kCasual{false, 0.f, 3.f, 0.15f, 0.35f, 10};
constexpr SkillTraits kNovice{false, 45.f, 5.f, 0.3f, 0.6f, 16};

// A different stream from the game's own for the same run seed (splitmix32's
// finaliser over the seed and a constant).
uint32_t HandSeed(uint32_t seed) {
  uint32_t z = seed ^ 0x9e3779b9u;
  z = (z ^ (z >> 16)) * 0x85ebca6bu;
  z = (z ^ (z >> 13)) * 0xc2b2ae35u;
  return z ^ (z >> 16);
}

}  // namespace

std::optional<Skill> ParseSkill(std::string_view name) {
  if (name == "expert") return Skill::kExpert;
  if (name == "casual") return Skill::kCasual;
  if (name == "novice") return Skill::kNovice;
  return std::nullopt;
}

const char* SkillName(Skill skill) {
  switch (skill) {
    case Skill::kCasual:
      return "casual";
    case Skill::kNovice:
      return "novice";
    case Skill::kExpert:
      break;
  }
  return "expert";
}

std::string SkillList(const std::vector<Skill>& skills) {
  std::string s;
  for (Skill k : skills) {
    if (!s.empty()) s += ',';
    s += SkillName(k);
  }
  return s;
}

const SkillTraits& TraitsOf(Skill skill) {
  switch (skill) {
    case Skill::kCasual:
      return kCasual;
    case Skill::kNovice:
      return kNovice;
    case Skill::kExpert:
      break;
  }
  return kExpert;
}

PlayerHand::PlayerHand(Skill skill, uint32_t runSeed)
    : skill_(skill), traits_(TraitsOf(skill)), random_(HandSeed(runSeed)) {}

float PlayerHand::AimError() {
  if (traits_.aimSpread <= 0.f) return 0.f;
  // The sum of four even draws: close to a bell curve with a standard
  // deviation of 1/sqrt(3), and bounded, as a hand's slips are.
  float sum = 0.f;
  for (int i = 0; i < 4; ++i) sum += random_.Value();
  return (sum - 2.f) * std::sqrt(3.f) * traits_.aimSpread;
}

int64_t PlayerHand::ReactionFrames() {
  if (traits_.reactionMax <= 0.f) return 0;
  return static_cast<int64_t>(std::lround(random_.Range(traits_.reactionMin, traits_.reactionMax) * 60.f));
}

bool PlayerHand::Reacted(int64_t frame) {
  if (traits_.reactionMax <= 0.f) return true;
  if (readyAt_ < 0) readyAt_ = frame + ReactionFrames();
  if (frame < readyAt_) return false;
  readyAt_ = -1;
  return true;
}

}  // namespace gs
