/*
 * Plays one named state at a time and writes its curves to the objects they name. Play and Restart
 * go through Enter, which sets the state and its time and wakes the animator; Update then binds if
 * needed, advances the time and calls ApplyPose. Bind turns each curve's path into an index into
 * targets_, where the rest pose of every animated object is kept. Binding must come before posing,
 * because ApplyPose indexes bindings_ by state and curve without checking.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace gs {

namespace {

// Lines already written, so a scene that keeps asking for a missing state or
// path fills the log with one line, not one per frame or per copy.
class AnimationWarnings : public WorldSystem {
 public:
  explicit AnimationWarnings(World&) {}
  // insert reports true only for a key not seen before.
  bool FirstTime(const std::string& key) { return seen_.insert(key).second; }

 private:
  std::unordered_set<std::string> seen_;
};

// An empty path gives the root, and empty segments are skipped, so "a//b" and "a/b" reach the same
// object. A child that is not found ends the walk with null.
GameObject* ResolvePath(GameObject& root, const std::string& path) {
  GameObject* at = &root;
  size_t begin = 0;
  while (at && begin < path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) at = at->FindChild(std::string_view(path).substr(begin, end - begin));
    begin = end + 1;
  }
  return at;
}

}  // namespace

// Only the settings are copied. The bindings and targets are left out because they refer to the
// objects under the source animator, and the copy idles because it has no current state, whatever
// the source was playing.
Animator::Animator(const Animator& other)
    : Component<Animator>(other),
      states(other.states),
      defaultState(other.defaultState),
      speed(other.speed),
      cosmetic(other.cosmetic) {
  SetIdle(true);
}

// With duplicate names the first state wins; -1 means none.
int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) >= 0; }

const AnimatorState* Animator::Current() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[static_cast<size_t>(current_)] : nullptr;
}

std::string_view Animator::CurrentState() const {
  const AnimatorState* s = Current();
  return s ? std::string_view(s->name) : std::string_view();
}

float Animator::NormalizedTime() const {
  const AnimatorState* s = Current();
  if (!s) return 0.f;
  // A clip without length has nothing to divide by and counts as complete.
  return s->clip.length > 0.f ? static_cast<float>(time_ / s->clip.length) : 1.f;
}

bool Animator::IsFinished() const {
  const AnimatorState* s = Current();
  return s && !s->clip.loop && time_ >= s->clip.length;
}

void Animator::ReportUnknown(std::string_view name) {
  World& w = world();
  if (w.System<AnimationWarnings>().FirstTime("state:" + std::string(name)))
    w.GetLog().Write("Animator: no state \"" + std::string(name) + "\" on " + DisplayText());
}

// The caller must pass a valid index. Starting at 0.5 in a 2 s clip sets time_ to 1 s, and a
// negative start is raised to 0.
void Animator::Enter(int state, float normalizedTime) {
  current_ = state;
  SetPictureOnly(cosmetic);
  SetIdle(false);
  // ReadStates gives const access; indexing `states` directly here would choose the non-const
  // operator and split a shared list into a private copy.
  const float length = ReadStates()[static_cast<size_t>(state)].clip.length;
  time_ = std::max(0.0, static_cast<double>(normalizedTime) * length);
  holdFirstFrame_ = true;
  playedOnce_ = true;
}

void Animator::Play(std::string_view state) {
  const int index = FindState(state);
  if (index < 0) return ReportUnknown(state);
  if (index == current_) return;
  Enter(index, 0.f);
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = FindState(state);
  if (index < 0) return ReportUnknown(state);
  Enter(index, normalizedTime);
}

void Animator::Restart() {
  if (Current()) Enter(current_, 0.f);
}

// Nothing is read here: the next Update that has a current state sees bound_ cleared and takes the
// pose the objects have then.
void Animator::ResetRestPose() {
  bound_ = false;
  restStale_ = true;
}

void Animator::Start() {
  SetPictureOnly(cosmetic);
  // A state played before Start takes precedence over the default one.
  if (!playedOnce_ && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  if (cosmetic && world().NothingDrawn()) return;
  if (current_ >= static_cast<int>(ReadStates().size())) current_ = -1;  // states removed by scene code
  if (current_ < 0) return SetIdle(true);
  // Edited states can leave bindings_ with other sizes than the lists it mirrors, so the counts
  // are compared before ApplyPose indexes both.
  if (!bound_ || bindings_.size() != ReadStates().size() ||
      bindings_[static_cast<size_t>(current_)].size() != ReadStates()[static_cast<size_t>(current_)].clip.curves.size())
    Bind();
  if (holdFirstFrame_) {
    holdFirstFrame_ = false;
  } else {
    const AnimatorState& s = ReadStates()[static_cast<size_t>(current_)];
    // A negative speed plays backwards, and the clamp stops it at the beginning.
    time_ = std::max(0.0, time_ + static_cast<double>(world().DeltaTime()) * speed * s.speed);
  }
  ApplyPose();
}

void Animator::Bind() {
  // Binding again after scene code edited `states` keeps the rest pose of the
  // objects already known: their current pose is an animated one. Only
  // ResetRestPose takes the pose afresh.
  std::vector<Target> known;
  // After ResetRestPose `known` stays empty, so no old rest pose is carried over.
  if (!restStale_) known.swap(targets_);
  targets_.clear();
  restStale_ = false;
  bindings_.assign(ReadStates().size(), {});
  GameObject& self = gameObject();
  for (size_t s = 0; s < ReadStates().size(); ++s) {
    for (const AnimCurve& curve : ReadStates()[s].clip.curves) {
      GameObject* obj = ResolvePath(self, curve.path);
      int index = -1;
      if (obj) {
        // Curves on the same object share one Target; that is how ApplyPose can combine them
        // before writing.
        for (size_t t = 0; t < targets_.size(); ++t)
          if (targets_[t].object.get() == obj) index = static_cast<int>(t);
        if (index < 0) {
          Target t;
          t.object = obj;
          t.restPosition = obj->LocalPosition();
          t.restRotation = obj->LocalRotation();
          t.restScale = obj->LocalScale();
          // The whole old entry is taken over, including shownChild, so binding again does not by
          // itself rewrite the active child.
          for (const Target& k : known)
            if (k.object.get() == obj) t = k;
          targets_.push_back(t);
          index = static_cast<int>(targets_.size()) - 1;
        }
      } else if (world().System<AnimationWarnings>().FirstTime("path:" + self.name + "/" + curve.path)) {
        world().GetLog().Write("Animator: no object \"" + curve.path + "\" under " + DisplayText() + ", state \"" +
                               ReadStates()[s].name + "\"");
      }
      // An unresolved path still gets an entry, with -1, to keep this list parallel to the clip's
      // curves.
      bindings_[s].push_back(CurveBinding{index});
    }
  }
  bound_ = true;
}

void Animator::ApplyPose() {
  const AnimatorState& state = ReadStates()[static_cast<size_t>(current_)];
  const AnimationClip& clip = state.clip;
  const std::vector<CurveBinding>& binding = bindings_[static_cast<size_t>(current_)];
  const double length = clip.length;
  // At time_ = 5 a looping 2 s clip samples keys at 1 s and waves at 5 s; without the loop both
  // are held at 2 s.
  const double held = length > 0.0 ? std::min(time_, length) : 0.0;
  // Keyframes wrap with the loop; waves and turns run on the unwrapped time so
  // a loop whose length is no multiple of their period does not jump.
  const float keyTime =
      static_cast<float>(clip.loop && length > 0.0 ? std::fmod(time_, length) : (length > 0.0 ? held : time_));
  const float freeTime = static_cast<float>(clip.loop ? time_ : held);

  for (size_t t = 0; t < targets_.size(); ++t) {
    Target& target = targets_[t];
    GameObject* obj = target.object.get();
    if (!obj) continue;
    // Each frame starts again from the rest pose, not the current one; otherwise additive curves
    // would pile up from frame to frame.
    glm::vec3 position = target.restPosition;
    glm::quat rotation = target.restRotation;
    glm::vec3 scale = target.restScale;
    // -2 means that no curve chose a child. It has to differ from -1, which is a real choice: it
    // matches no index below and switches all children off.
    int shown = -2;
    bool movesPosition = false, movesRotation = false, movesScale = false;
    for (size_t c = 0; c < clip.curves.size(); ++c) {
      if (binding[c].target != static_cast<int>(t)) continue;
      const AnimCurve& curve = clip.curves[c];
      const float at = curve.shape == CurveShape::Keys ? keyTime : freeTime;
      switch (curve.channel) {
        case AnimChannel::Position: {
          const glm::vec3 v = curve.Evaluate(at);
          position = curve.additive ? position + v : v;
          movesPosition = true;
          break;
        }
        case AnimChannel::Rotation: {
          const glm::quat q = curve.EvaluateRotation(at);
          // Multiplying on the right applies the curve's turn in the object's rested local frame,
          // before the rest rotation.
          rotation = curve.additive ? rotation * q : q;
          movesRotation = true;
          break;
        }
        case AnimChannel::Scale: {
          const glm::vec3 v = curve.Evaluate(at);
          scale = curve.additive ? scale * v : v;
          movesScale = true;
          break;
        }
        case AnimChannel::ActiveChild:
          shown = static_cast<int>(std::lround(curve.Evaluate(at).x));
          break;
      }
    }
    if (movesPosition) obj->SetLocalPosition(position);
    if (movesRotation) obj->SetLocalRotation(rotation);
    if (movesScale) obj->SetLocalScale(scale);
    if (shown != -2 && shown != target.shownChild) {
      target.shownChild = shown;
      for (int i = 0; i < obj->ChildCount(); ++i) obj->GetChild(i)->SetActive(i == shown);
    }
  }
}

}  // namespace gs
