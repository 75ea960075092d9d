#pragma once
// The rules of the chain and the helix as pure functions, with the numbers
// they stand on: which stretch a run, a fireball or a transparent ball
// removes, what a throw does to the runs in a row, which rings a removal
// drops, where each helix slot stands. The
// level controller and the builder apply them to the scene; the built-in
// player applies the same functions to its picture of the chain, so what it
// expects a throw to do is what the game does.
//
// A chain is read through a colour accessor `colourAt(i)`, i in 0 .. size - 1:
// index 0 is the top of the helix, the colour number is -1 for a bonus object.
#include <glm/glm.hpp>
#include <optional>

namespace gs::chain_rules {

// A run is three to eight neighbours of one colour.
inline constexpr int kShortestRun = 3;
inline constexpr int kLongestRun = 8;
// A fireball takes eight entries: the struck one and the seven above it, or
// near the top of the chain as many more below; two where no more fit. A
// transparent ball takes four the same way, or three where no four fit.
inline constexpr int kLongestFireball = 8;
inline constexpr int kShortestFireball = 2;
inline constexpr int kLongestTransparent = 4;
inline constexpr int kShortestTransparent = 3;
// The bomb knocks loose what lies within this distance of the contact.
inline constexpr float kBombRadius = 2.f;
// Height between two neighbouring helix slots.
inline constexpr float kSlotStep = 0.18f;

// Chain indices start .. finish, both included.
struct Stretch {
  int start = 0;
  int finish = 0;
  int Length() const { return finish - start + 1; }
  bool operator==(const Stretch&) const = default;
};

// The run that holds entry n: the longest stretch of kShortestRun to
// kLongestRun entries of n's colour that contains n, the highest of equal
// length. None when n is outside the chain or its colour stands fewer than
// kShortestRun times in a row.
template <class ColourAt>
std::optional<Stretch> FindRun(int size, int n, ColourAt&& colourAt) {
  if (n < 0 || n >= size) return std::nullopt;
  const int colour = colourAt(n);
  Stretch run{n, n};
  while (run.start > 0 && n - run.start < kLongestRun - 1 && colourAt(run.start - 1) == colour) --run.start;
  while (run.finish + 1 < size && run.Length() < kLongestRun && colourAt(run.finish + 1) == colour) ++run.finish;
  if (run.Length() < kShortestRun) return std::nullopt;
  return run;
}

// What a fireball striking entry `struck` removes: the entry at the top alone,
// else the longest stretch it fits that ends at or below the struck entry and
// starts at most seven above it, the highest of equal length. None when the
// struck index is outside the chain.
std::optional<Stretch> FireballStretch(int size, int struck);
// The same for a transparent ball, four entries or three.
std::optional<Stretch> TransparentStretch(int size, int struck);

// Runs in a row. A run counts one, and the run that makes maxComboCounter in a
// row brings a fireball and starts the count again; a jewel that joins
// without a run, and every strike of a fireball or a transparent ball, ends
// the count; a bonus struck leaves it as it was.
enum class ComboStep { kRun, kBreak, kKeep };
struct Combo {
  int count = 0;
  bool fireball = false;  // this step brings a fireball
};
constexpr Combo ComboAfter(int count, int maxComboCounter, ComboStep step) {
  switch (step) {
    case ComboStep::kRun:
      return count + 1 >= maxComboCounter ? Combo{0, true} : Combo{count + 1, false};
    case ComboStep::kBreak:
      return Combo{0, false};
    case ComboStep::kKeep:
      break;
  }
  return Combo{count, false};
}

// A removal drops every standing ring lower than the removed stretch's top.
constexpr bool RingDrops(float ringY, float removedTopY) { return ringY < removedTopY; }
// The same in slot terms, for a ring known by the first slot not above it:
// the stretch's top stands in a slot above that one.
constexpr bool RingDropsAtSlot(int ringSlot, int removedTop) { return removedTop < ringSlot; }

// The helix a level is laid out on: slot 0 at the top, perCoil slots to a
// coil, kSlotStep apart in height, on a line half the column's radius from
// the axis. Its height is fixed by the starting jewel count (`slotCount`), so
// the slots stay put as the chain grows and shrinks.
struct Helix {
  float columnHeight = 0.f;  // slot 0's height above the level parent's middle
  float columnRadius = 1.f;
  int slotCount = 1;
  int perCoil = 18;
};

// Half the helix's height for a starting count: the slots run from
// +ColumnHeight down to -ColumnHeight.
float ColumnHeight(int jewels);
// The jewel line: the slots' distance from the axis, half the column's radius.
inline float JewelLine(float columnRadius) { return columnRadius * 0.5f; }
float SlotAngle(int k, int perCoil);  // degrees about the axis
// Degrees about the axis between two neighbouring slots.
inline float SlotTurn(int perCoil) { return 360.f / static_cast<float>(perCoil); }
// The turn about the vertical axis that faces an object in slot k outward.
float SlotYaw(int k, int perCoil);
glm::vec3 SlotPosition(const Helix& helix, int k);
// A jewel's rotation in slot k (rolled over, 180 degrees about z); a bonus
// object stands at the same yaw without the roll.
glm::vec3 SlotRotation(int k, int perCoil);
glm::vec3 BonusRotation(int k, int perCoil);

}  // namespace gs::chain_rules
