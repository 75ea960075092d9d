#pragma once
// The animation player: named states, one playing at a time, stepped in the
// animator's Update by game time × `speed` × the state's speed. A disabled
// animator (or one on an inactive object) holds its pose and its time.
//
// Play(name) switches to a state from its beginning but leaves a state that is
// already the current one alone, finished or not; Play(name, normalizedTime)
// always jumps there (0 restarts). A name the animator lacks is written to the
// debug log once per world and otherwise ignored.
//
// The pose is written in Update: the first Update after a Play shows the
// state's time as set (time 0 after a restart), later ones advance first.
// The rest pose that additive curves build on is taken from the animated
// objects the first time the animator writes a pose; ResetRestPose() takes it
// again (after scene code has moved an animated object on purpose). Channels
// the new state does not animate keep the values the previous state left.
//
// A `cosmetic` animator is a look only: the objects it moves carry no volume
// and nothing the game reads, and it switches no child. A world where nothing
// is drawn (World::NothingDrawn) does not step it; it holds its pose and time.
// The flag is read when the animator starts and whenever a state is played.
// An animator with no state playing is not stepped at all (Behaviour::SetIdle).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_states.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"

namespace gs {

class Animator : public Component<Animator> {
 public:
  Animator() { SetIdle(true); }     // nothing plays yet
  Animator(const Animator& other);  // a copy starts unbound and not playing, like a fresh spawn

  AnimatorStates states;     // scene data, shared by the copies of a template
  std::string defaultState;  // played at Start when nothing was played before; empty: none
  float speed = 1.f;         // playback speed of every state
  bool cosmetic = false;     // a look only: skipped where nothing is drawn

  void Play(std::string_view state);
  void Play(std::string_view state, float normalizedTime);
  // Restarts the current state from its beginning; nothing when none plays.
  void Restart();
  void ResetRestPose();

  bool HasState(std::string_view state) const;
  // Name of the current state, empty when none.
  std::string_view CurrentState() const;
  bool IsPlaying(std::string_view state) const { return Current() && CurrentState() == state; }
  // Seconds of state time (after speed); counts on past the end of a looping clip.
  double StateTime() const { return time_; }
  // State time over the clip's length: 1 at the end of the first pass, 2.5 halfway through the third.
  float NormalizedTime() const;
  // A non-looping state that reached its end; it holds its last pose.
  bool IsFinished() const;

  void Start() override;
  void Update() override;

 private:
  struct Target {
    ObjectRef object;
    glm::vec3 restPosition{0.f};
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 restScale{1.f};
    int shownChild = -2;  // the last child index written, to skip unchanged writes
  };
  struct CurveBinding {
    int target = -1;  // index into targets_, -1 when the path names no object
  };
  const AnimatorState* Current() const;
  // The states to read, without taking a list of this animator's own.
  const AnimatorStates& ReadStates() const { return states; }
  void Bind();
  int FindState(std::string_view name) const;
  void Enter(int state, float normalizedTime);
  void ApplyPose();
  void ReportUnknown(std::string_view name);

  int current_ = -1;
  double time_ = 0.0;
  bool holdFirstFrame_ = false;  // the next Update writes the pose without advancing
  bool playedOnce_ = false;
  bool bound_ = false;
  bool restStale_ = false;  // ResetRestPose asked: the next bind takes every rest pose afresh
  std::vector<Target> targets_;
  std::vector<std::vector<CurveBinding>> bindings_;  // per state, per curve
};

}  // namespace gs
