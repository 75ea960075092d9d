#pragma once
// The built-in player. It acts only through the same touch input a person or a
// script gives (presses, drags, releases, button presses), and only reads the
// game's state to decide.
//
// Each throw has two halves, and the hand that makes it:
//   - geometry (auto_player_view.cpp, what the player sees): predict where
//     every low jewel, bonus and ring will stand when a ball released now
//     reaches its height (the helix keeps turning while the ball rises), and
//     so which object each aim would strike first, or that it would strike
//     nothing the chain cares about (a ring, or the air above a short chain):
//     a throw wasted on purpose;
//   - planning (auto_player_plan.cpp; the novice's in auto_player_sight.cpp):
//     on a plain picture of the chain (a Board), play each of those strikes
//     and then the waiting ball's best reply, and score what is left: jewels
//     removed, rings dropped, bonuses taken, the chances a further ball has,
//     and the height to spare above the camera. A chain with no jewel left
//     below its lowest standing ring can never make a run that drops it, so it
//     scores as a lost level;
//   - acting (auto_player.cpp): the screens' buttons, the drag and the release
//     a hand makes, and what each throw turned out to do.
// While the laser runs, releases do not throw: the player drags the beam onto
// the jewel whose loss leaves the best board, one jewel at a time.
//
// It reads only what a player can see: the jewels, bonuses and rings, the balls
// at the launcher, the screen shown. It counts its own runs in a row from what
// each throw did (the game's combo counter stays unread), and it keeps the
// shot delay by its own clock: no release within the delay of its last one, or
// of the laser's end.
//
// Its skill (player_skill.h) says how far it plans, what it looks at and how
// its hand errs and takes its time; the expert plans as above with an exact
// hand.
//
// Set GEMSPIRE_AUTOPLAY_TRACE=1 to have every throw's expected strike and what
// really happened written to standard error.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "game/runner/player_skill.h"
#include "platform/core/object_ref.h"

namespace gs {

class SpawnScript;
class World;

class AutoPlayer {
 public:
  // `seed` seeds the hand's errors: the run's seed, so a run replays.
  explicit AutoPlayer(World& world, Skill skill = Skill::kExpert, uint32_t seed = 0);
  // Called before each frame: queues the input for this frame, if any.
  void Think();

  // The chain as the planner sees it: colours and kinds in chain order, and the
  // standing rings by the first chain index that is not above them.
  struct Board {
    enum Kind : int8_t { kJewel, kLaser, kPause, kTransparent, kPointer, kBomb, kOther };
    struct Entry {
      int colour = -1;  // colour number, -1 for a bonus object
      Kind kind = kJewel;
    };
    std::vector<Entry> chain;
    std::vector<int> rings;      // for each standing ring: the first index whose slot is not above it
    std::vector<float> slotY;    // local height of each helix slot, for the bomb's reach
    float jewelRadius = 0.f;     // the jewels' volume radius, from the jewel template
    float ballRadius = 0.f;      // the ready ball's volume radius
    float bombRadius = 0.f;      // the bomb's volume radius, from its template
    float ringHalfHeight = 0.f;  // half a ring's volume height, from the ring template
    float jewelLine = 0.f;       // the slots' distance from the column's axis
    int colours = 0;
    int perCoil = 18;
    int combo = 0;            // runs in a row so far
    int maxCombo = 4;         // runs in a row that earn a fireball (the controller's maxComboCounter)
    float margin = 100.f;     // height the lowest jewel has to spare above the camera's touch
    float climb = 0.f;        // height the camera gains while one throw is made
    float resetMargin = 4.f;  // what a removal gives back, once the camera has caught up
    int LowestRing() const;   // the largest of `rings`, or -1
  };
  // A ball: what it is, and its colour for a jewel.
  struct Ball {
    enum Kind : int8_t { kNone, kJewel, kFireball, kTransparent };
    Kind kind = kNone;
    int colour = -1;
  };
  // One strike the geometry allows: the chain index struck, or -1 for a throw
  // that changes nothing (swallowed by a ring, or past the chain).
  struct Option {
    int struck = -1;
    float azimuth = 0.f;     // degrees, where the ready ball should rise
    float flightTime = 0.f;  // seconds from the release until it strikes
    bool robust = true;      // a small aiming error strikes the same object
  };
  // What a strike did to a board.
  struct Gain {
    int removed = 0;  // entries that left the chain
    int ringsDropped = 0;
    bool run = false;                    // a run of jewels was removed
    bool grew = false;                   // a jewel joined without a run
    Board::Kind pickup = Board::kJewel;  // the bonus struck, if any
    int firstChanged = 1 << 30;          // the first chain index the strike changed
  };

  // Plays `ball` striking entry `k` (or wasted, k = -1) on `board`.
  static Gain Strike(Board& board, Ball ball, int k);
  // Chain indices a later throw could strike on `board`; `waste` says whether
  // some aim would strike nothing at all.
  static void Reachable(const Board& board, std::vector<int>& out, bool& waste);
  // How good one strike was, in jewels: what it took, and whether the board it
  // left is lost (stranded above a ring, or the camera touching).
  static float Score(const Board& before, const Gain& g, const Board& after);
  // The index into `options` of the best strike for `ready`, judged with the
  // best reply of `next`, the waiting ball, and the chances of a further one;
  // -1 when there are no options.
  static int ChooseOption(const Board& board, const std::vector<Option>& options, Ball ready, Ball next);
  // Of the chain indices the laser beam could be turned onto (-1: onto nothing
  // it can harm), the one whose loss leaves the best board for `ready`, the
  // ball thrown once the laser is over.
  static int ChooseLaserTarget(const Board& board, const std::vector<int>& targets, Ball ready);
  // A player who sees only what stands in front of it: of the strikes within
  // `sightTurn` degrees of `facing`, the biggest run for `ready`, else one
  // beside a jewel of its colour, else the one nearest straight ahead (of all
  // strikes when none is in sight; a throw into the air only when there is no
  // strike at all); -1 when there are no options.
  static int ChooseInSight(const Board& board, const std::vector<Option>& options, Ball ready, float facing,
                           float sightTurn);

  // Where a low chain object will stand when a ball released now gets to it.
  struct Predicted {
    int index;
    float azimuth;  // degrees, where it will stand when the ball gets there
    float radius;   // from the column's axis
    float y;        // world height of its centre
    float reach;    // a ball centre this close horizontally touches it
    float x, z;     // its horizontal position then
  };

  struct Aim {
    float ballAzimuth = 0.f;  // degrees, where the ready ball should rise
    int struck = -1;          // chain index expected to be struck (-1: nothing)
    float flightTime = 0.f;   // seconds until the ball strikes
    float width = 0.f;        // degrees: the stretch of aims that strike the same
    bool valid = false;
  };
  // The best aim for the ready ball, from the current state.
  Aim ChooseAim() const;

  // Runs in a row as the player has counted them, and whether a throw of its
  // own has yet to show what it did.
  int CountedCombo() const { return combo_; }
  bool Judging() const { return judging_; }

  // Each throw's expected strike held against what the throw did (the first
  // chain entry it changed): the throws checked so far, and those that struck
  // elsewhere than expected. Checked from the call on, and always while traced.
  void CheckStrikes() { checkStrikes_ = true; }
  int StrikesChecked() const { return traceThrows_; }
  int StrikesMissed() const { return traceMisses_; }

  // What a strike does to the runs in a row, `combo` of `maxCombo` so far.
  static int ComboAfter(int combo, int maxCombo, const Gain& g);

 private:
  void PressButton(const char* name);
  void StartThrow(float minDrag);
  void Tap();
  void ThrowAtChest();
  void AimLaser();
  // Drags the view so the ready ball (or the beam) rises at `azimuth`, onto a
  // target `width` degrees wide, as the hand drags; then releases, which
  // throws unless the laser is on. Returns the frames from the press to the
  // release.
  int DragAndRelease(float azimuth, float minDrag, float width);
  // The distinct colours of the jewels in sight, for the hand's choice.
  int ColoursInSight() const;
  // The stretch of aims around `azimuth` that strike what it strikes: its
  // width and its middle, in degrees.
  void StrikeStretch(float azimuth, float& width, float& middle) const;
  // Once a throw of ours has shown what it did, counts it into `combo_`.
  void JudgeThrow(bool finished);
  // True when a release now would come within the shot delay.
  bool InShotDelay(int64_t frame) const;
  float ColumnTurnPerSecond() const { return turnPerFrame_ * 60.f; }
  void TrackColumnTurn();
  // The heights of the helix's first `count` slots (at least two), in the level parent's frame.
  const std::vector<float>& SlotHeights(const SpawnScript& spawn, int count) const;
  // The board of the current chain, and its entries alone.
  void ReadBoard(Board& board) const;
  void ReadChain(std::vector<Board::Entry>& out) const;
  // The object a ball released now at `azimuth` meets first: a chain index,
  // -1 for nothing, -2 for a ring. `time` gets the flight time.
  int StrikeAt(float azimuth, float& time) const;
  void PredictPositions() const;
  // Files the predicted places by azimuth, so that an aim looks only at those
  // near it: aims of a ball rising at the launcher's radius, or of the beam
  // rising at each object's own (`alongOwnRadius`).
  void SortByAzimuth(bool alongOwnRadius) const;
  // Calls visit(i) for each i into predicted_ that an aim at `azimuth` may
  // meet (and perhaps others), in no set order.
  template <class Visit>
  void ForEachNear(float azimuth, Visit&& visit) const;
  static float Around(float azimuth);  // into 0..360
  // The strikes the geometry allows the ready ball now, into options_.
  void FindStrikeOptions() const;
  // What the laser's beam would knock off from each aim, `ahead` seconds from
  // now, into laserTargets_ and laserAims_ (-1: an aim onto nothing it harms).
  void FindLaserTargets(float ahead);
  // Seconds from a release until a ball thrown from height fromY gets to toY.
  static float FlightTime(float fromY, float toY);
  void TraceStrike();

  World& world_;
  PlayerHand hand_;
  int64_t wakeFrame_ = 0;
  int64_t lastButtonFrame_ = -1000;
  int scenes_ = -1;
  // Column turn tracking, from the level parent's turn frame to frame.
  ObjectRef tracked_;
  float trackedAzimuth_ = 0.f;
  float turnPerFrame_ = 0.f;
  // The ball in flight, and the frame it is expected to strike.
  ObjectRef flying_;
  int64_t strikeFrame_ = 0;
  int64_t releaseFrame_ = -1;  // the frame of our last release in play
  int64_t laserEnd_ = -1;      // the frame the laser was seen to end
  bool laserOn_ = false;
  // The runs in a row as counted, and the board and ball of the throw still
  // to be judged, with the chain's objects as they stood at the throw.
  int combo_ = 0;
  bool judging_ = false;
  Board thrownBoard_;
  Ball thrownBall_;
  int thrownAt_ = -1;
  std::vector<ObjectRef> thrownChain_;

  mutable std::vector<Predicted> predicted_;
  struct AzimuthKey {
    float azimuth;  // 0..360
    int at;         // into predicted_
  };
  mutable std::vector<AzimuthKey> byAzimuth_;  // predicted_ by azimuth
  mutable float widestTurn_ = 360.f;           // degrees from an aim beyond which no predicted place is met
  // Where a ball's centre meets the lowest standing ring above the launcher, in world height.
  mutable float lowestRingUnderside_ = std::numeric_limits<float>::infinity();
  mutable std::vector<float> slotHeights_;  // SlotHeights' cache, of this spawner in this scene
  mutable const SpawnScript* slotHeightsOf_ = nullptr;
  mutable int slotHeightsScene_ = -1;
  mutable float launchY_ = 0.f;
  mutable float launchRadius_ = 0.5f;
  mutable std::vector<Option> options_;
  mutable Board aimBoard_;  // the board the last aim was chosen on
  std::vector<int> laserTargets_;
  std::vector<float> laserAims_;
  int64_t settleSince_ = -1;

  // Expected against actual strikes: checked, and traced on standard error.
  bool trace_ = false;
  bool checkStrikes_ = false;
  std::vector<ObjectRef> traceChain_;
  int traceExpected_ = -1;
  int traceThrows_ = 0;
  int traceMisses_ = 0;
};

// Azimuth of a world point about the column's axis, in degrees 0..360, in the
// camera's convention: a camera at yaw a stands at (-sin a, -cos a) * radius.
float AzimuthOf(const glm::vec3& p);
float WrapDegrees(float d);  // into -180..180

}  // namespace gs
