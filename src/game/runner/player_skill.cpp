#include "game/runner/player_skill.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

// The Model Human Processor's nominal person and its slow one (the figures
// and their sources are in player_skill.h).
constexpr HumanFigures kNominalPerson{0.100f, 0.070f, 0.150f, 0.100f, 1.5f, 0.015f};
constexpr HumanFigures kSlowPerson{0.200f, 0.100f, 0.157f, 0.120f, 1.5f, 0.03f};

constexpr SkillTraits kExpert{};
constexpr SkillTraits kCasual{false, 0.f, true, kNominalPerson};
constexpr SkillTraits kNovice{false, 45.f, true, kSlowPerson};

constexpr float kFramesPerSecond = 60.f;
constexpr float kTimeSpread = 0.15f;    // of each time, from throw to throw
constexpr float kAimedMisses = 4.133f;  // target widths per endpoint standard deviation at 4 % misses
constexpr float kShortestSlip = 0.2f;   // a slip lifts the finger between this part of the drag
constexpr float kLongestSlip = 0.8f;    //   and this one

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

float PlayerHand::Bell() {
  // Four even draws sum to a bell with a standard deviation of 1/sqrt(3).
  float sum = 0.f;
  for (int i = 0; i < 4; ++i) sum += random_.Value();
  return (sum - 2.f) * std::sqrt(3.f);
}

int64_t PlayerHand::Varied(float seconds) {
  const float s = std::max(0.f, seconds * (1.f + kTimeSpread * Bell()));
  return static_cast<int64_t>(std::lround(s * kFramesPerSecond));
}

int64_t PlayerHand::ReactionFrames(int colours) {
  if (Exact()) return 0;
  const HumanFigures& h = traits_.hand;
  const float choice = h.perBitChoice * std::log2(static_cast<float>(std::max(1, colours)) + 1.f);
  return Varied(h.perceive + choice + h.motor);
}

bool PlayerHand::Reacted(int64_t frame, int colours) {
  if (Exact()) return true;
  if (readyAt_ < 0) readyAt_ = frame + ReactionFrames(colours);
  return frame >= readyAt_;
}

int PlayerHand::DragFrames(float travel, float width, float screenWidth) {
  constexpr int kQuickest = 2;  // the press, one move, the lift
  if (Exact() || screenWidth <= 0.f) return kQuickest;
  const float bits = std::log2(std::abs(travel) / std::max(width, 1.f) + 1.f);
  return std::max<int>(kQuickest, 1 + static_cast<int>(Varied(traits_.hand.perBitMove * bits)));
}

float PlayerHand::EndpointError(float width, float screenWidth) {
  if (Exact() || screenWidth <= 0.f) return 0.f;
  const float pixelsPerMm = screenWidth / kPhoneWidthMm;
  const float aimed = std::max(width, 0.f) / kAimedMisses;
  const float finger = traits_.hand.fingerSpread * pixelsPerMm;
  return std::sqrt(aimed * aimed + finger * finger) * Bell();
}

float PlayerHand::DragMade() {
  if (Exact() || random_.Value() >= traits_.hand.slipChance) return 1.f;
  return random_.Range(kShortestSlip, kLongestSlip);
}

int PlayerHand::LaserReaimFrames() const {
  constexpr int kExactReaim = 4;  // the exact hand drags the beam every few frames
  if (Exact()) return kExactReaim;
  const HumanFigures& h = traits_.hand;
  return static_cast<int>(std::lround((h.perceive + h.motor) * kFramesPerSecond));
}

}  // namespace gs
