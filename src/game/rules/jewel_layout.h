#pragma once
// The children of a jewel (the one on the column and the throwable one, whose
// copy joins the chain), as the level's templates build them: children 0..5
// the colour models (all off but the one of the jewel's colour, each with its
// animator and, as its own child 0, the jewel mesh), child 6 the combo
// indicator, child 7 the burst effect (the last child). A special ball (the
// fireball, the transparent ball) has its one model, then its trail.
namespace gs {

class GameObject;

inline constexpr int kJewelColourModels = 6;
inline constexpr int kComboIndicatorChild = 6;
inline constexpr int kBurstChild = 7;

// The colour a jewel shows: the index of its active colour model; -1 for a
// jewel that shows none and for any other object (a special ball, a bonus).
int ActiveColourModel(const GameObject& ball);

}  // namespace gs
