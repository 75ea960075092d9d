#pragma once
// How well the built-in player plays. The expert plans two throws ahead and
// its hand is exact: it throws as soon as the game lets it, where it means to.
// The casual player and the novice are people, modelled from published
// figures of the human eye and hand:
//
//   - From seeing the board to the press: one perceptual cycle to take in the
//     board once the last throw has struck, a choice of where to throw that
//     grows with the colours on screen, and one motor cycle to put the finger
//     down. The cycles are the Model Human Processor's (Card, Moran & Newell
//     1983, "The Psychology of Human-Computer Interaction", ch. 2): perceptual
//     tauP = 100 ms (50-200), motor tauM = 70 ms (30-100). The choice follows
//     the Hick-Hyman law (Hick 1952, "On the rate of gain of information";
//     Hyman 1953, "Stimulus information as a determinant of reaction time"):
//     I_C log2(n + 1) for n colours, I_C = 150 ms/bit (Card, Moran & Newell's
//     summary gives 0-157).
//   - The drag from the press to the lift: Fitts's law (Fitts 1954) in its
//     Shannon form (MacKenzie 1992, "Fitts' law as a research and design tool
//     in human-computer interaction"), I_M log2(D / W + 1) for D millimetres
//     of finger travel onto a target W millimetres wide (the stretch of aims
//     that strike what is aimed at), I_M = 100 ms/bit (70-120; Card, Moran &
//     Newell).
//   - Where the finger lifts: a touch's endpoint spread is the sum of two
//     independent normal spreads (Bi, Li & Zhai 2013, "FFitts law: modeling
//     finger touch with Fitts' law", CHI): the speed-accuracy part, W / 4.133
//     (the standard deviation of the endpoints of a task aimed at 4 % misses,
//     MacKenzie 1992), and the finger's own, about 1.5 mm whatever the target.
//   - Slips (Reason 1990, "Human Error"): now and then a throw goes astray in
//     its execution; here the finger lifts part way along the drag. Swain &
//     Guttmann (1983, "Handbook of Human Reliability Analysis", NUREG/CR-1278)
//     put a routine action's error at about 0.003 (0.001-0.01), five times
//     that for a skilled person in a dynamic task under moderately high stress
//     and ten times for a novice: 1.5 and 3 throws in 100.
//
// The casual player is the Model Human Processor's nominal person; it plans
// the ready ball only (the waiting ball is not weighed). The novice is its slow
// person, the top of each range (tauP 200 ms, tauM 100 ms, I_C 157 ms/bit,
// I_M 120 ms/bit); it looks only at what stands within a small turn of where
// it faces and takes a colour match there when it sees one (else builds a
// pair, else throws at what is straight ahead). Each of their times varies from
// throw to throw by a standard deviation of 15 % around its figure (our choice,
// so that no two throws take the same time). Millimetres are a phone's: the
// screen's width is taken as 68.4 mm, 1080 pixels at 401 pixels per inch.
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

// One person's eye and hand, in seconds and millimetres (see above).
struct HumanFigures {
  float perceive = 0.f;      // tauP: one perceptual cycle
  float motor = 0.f;         // tauM: one motor cycle
  float perBitChoice = 0.f;  // I_C: the Hick-Hyman law's seconds per bit
  float perBitMove = 0.f;    // I_M: Fitts's law's seconds per bit
  float fingerSpread = 0.f;  // mm: the finger's own endpoint spread
  float slipChance = 0.f;    // of a throw
};

struct SkillTraits {
  bool weighsWaitingBall = true;  // plans the waiting ball's reply too
  float sightTurn = 0.f;          // > 0: looks only at aims within this many degrees of its facing
  bool human = false;             // false: an exact hand that takes no time
  HumanFigures hand;
};

const SkillTraits& TraitsOf(Skill skill);

// The width of the phone screen the player's millimetres are measured on.
inline constexpr float kPhoneWidthMm = 68.4f;

// The player's hand: the skill's traits and the random source of its errors.
// Lengths are in screen pixels, on a screen `screenWidth` pixels across.
class PlayerHand {
 public:
  PlayerHand(Skill skill, uint32_t runSeed);

  Skill GetSkill() const { return skill_; }
  const SkillTraits& Traits() const { return traits_; }
  bool Exact() const { return !traits_.human; }

  // Frames from seeing the board to the press, choosing among `colours`; 0,
  // with no draw, for an exact hand.
  int64_t ReactionFrames(int colours);
  // True once the hand has waited its reaction time since the first call that
  // found the player ready to throw at `frame` (which starts the wait), until
  // Reset().
  bool Reacted(int64_t frame, int colours);
  // Whether the next Reacted() starts the wait, and so reads `colours`.
  bool StartsWait() const { return !Exact() && readyAt_ < 0; }
  // Forgets a wait under way or done (a new scene, or the throw was made).
  void Reset() { readyAt_ = -1; }

  // Frames from the press to the lift of a drag of `travel` pixels onto a
  // target `width` pixels wide: 2 (the press, one move, the lift) for an exact
  // hand, which draws nothing.
  int DragFrames(float travel, float width, float screenWidth);
  // Pixels to add to where the drag ends, onto a target `width` pixels wide;
  // 0, with no draw, for an exact hand.
  float EndpointError(float width, float screenWidth);
  // The part of the drag made before the finger lifts: 1, or less for a slip.
  // An exact hand never slips and draws nothing.
  float DragMade();
  // Frames between two drags of the laser beam: a look and a move.
  int LaserReaimFrames() const;

 private:
  // About normal with a standard deviation of 1, bounded (the sum of four
  // even draws), as a hand's variations are.
  float Bell();
  // `seconds` varied by the throw-to-throw spread, in frames.
  int64_t Varied(float seconds);

  Skill skill_;
  SkillTraits traits_;
  Random random_;
  int64_t readyAt_ = -1;
};

}  // namespace gs
