#include "game/runner/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/actors/laser_script.h"
#include "game/build/spawn_script.h"
#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/runner/state_dump.h"
#include "game/scene/tags.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kThrowSpeed = ControllerScript::kThrowRise / ControllerScript::kThrowTime;  // straight up
constexpr int kCoilsLookedAt = 3;         // jewels above the lowest coils are hidden behind them
constexpr float kJewelReach = 0.16f;      // a thrown ball this close (horizontally) to a jewel's centre touches it
constexpr float kBonusReach = 0.17f;      // the same for a bonus object, whose volume is a little larger
constexpr float kBeamJewelReach = 0.09f;  // the beam is a line: it meets a jewel only within its radius
constexpr float kBeamBonusReach = 0.1f;
constexpr float kRingUnderside = 0.04f + 0.07f;  // half the ring's height plus the ball's radius
constexpr float kLead = 2.f / 60.f;              // the drag and the release take two frames
constexpr float kRobustTurn = 4.f;               // degrees an aim may be off and still strike the same object
constexpr float kWasteStep = 5.f;                // degrees between the aims tried for a throw that strikes nothing
constexpr float kNominalWidth = 20.f;            // degrees: the jewels' spacing, the target of a beam or the chest
constexpr float kStretchStep = 1.f;              // degrees between the aims tried for a strike's stretch
constexpr float kWidestStretch = 40.f;           // degrees to either side
constexpr int kButtonPatience = 45;              // frames between two presses of a screen's button
constexpr int kSettlePatience = 12;              // frames to wait for the ready ball to reach its spot
// Frames from a throw until a release throws again: the shot delay, then the next frame.
const int kShotDelay = static_cast<int>(TicksFor(MenuUIScript::kShotDelay)) + 1;

int ColourOf(const GameObject& ball) {
  if (ball.tag != tags::kBall && ball.tag != tags::kThrownBall) return -1;
  for (int i = 0; i + 2 < ball.ChildCount(); ++i)
    if (ball.GetChild(i)->ActiveSelf()) return i;
  return -1;
}

AutoPlayer::Board::Kind KindOf(const std::string& tag) {
  using B = AutoPlayer::Board;
  if (tag == tags::kBall) return B::kJewel;
  if (tag == tags::kLaser) return B::kLaser;
  if (tag == tags::kPauseBall) return B::kPause;
  if (tag == tags::kTransparent) return B::kTransparent;
  if (tag == tags::kPointer) return B::kPointer;
  if (tag == tags::kBomb) return B::kBomb;
  return B::kOther;
}

AutoPlayer::Ball BallOf(const GameObject* obj) {
  AutoPlayer::Ball b;
  if (!obj) return b;
  if (obj->tag == tags::kThrownBall) {
    b.kind = AutoPlayer::Ball::kJewel;
    b.colour = ColourOf(*obj);
  } else if (obj->tag == tags::kFireball) {
    b.kind = AutoPlayer::Ball::kFireball;
  } else if (obj->tag == tags::kTransparent) {
    b.kind = AutoPlayer::Ball::kTransparent;
  }
  return b;
}

// A predicted place, with its horizontal position worked out once.
AutoPlayer::Predicted Place(int index, float azimuth, float radius, float y, float reach) {
  const float a = azimuth / kRadToDeg;
  return {index, azimuth, radius, y, reach, -std::sin(a) * radius, -std::cos(a) * radius};
}

bool Standing(const GameObject& ring) { return ring.ActiveInHierarchy() && ColliderEnabled(ring); }

// Where chain entry i stands, or is about to stand: a jewel's slot (a jewel
// gliding up after a removal is judged where it is going), else the object.
glm::vec3 EntryPosition(const SpawnScript* spawn, const GameObject& obj, int i) {
  const GameObject* parent = obj.Parent();
  if (spawn && parent && obj.tag == tags::kBall && parent == spawn->parentTransform.get())
    return parent->TransformPoint(spawn->SlotPosition(i));
  return obj.Position();
}
}  // namespace

float WrapDegrees(float d) {
  d = std::fmod(d + 180.f, 360.f);
  if (d < 0.f) d += 360.f;
  return d - 180.f;
}

float AzimuthOf(const glm::vec3& p) {
  float a = std::atan2(-p.x, -p.z) * kRadToDeg;
  return a < 0.f ? a + 360.f : a;
}

AutoPlayer::AutoPlayer(World& world, Skill skill, uint32_t seed) : world_(world), hand_(skill, seed) {
  const char* trace = std::getenv("GEMSPIRE_AUTOPLAY_TRACE");
  trace_ = trace && *trace && *trace != '0';
}

void AutoPlayer::PressButton(const char* name) {
  const int64_t f = world_.FrameCount();
  // As a player would: once the button can be reached (it slides in first).
  if (!world_.System<UiSystem>().NamedPressRefusal(name).empty()) return;
  if (f - lastButtonFrame_ < kButtonPatience) return;
  lastButtonFrame_ = f;
  world_.System<InputSystem>().Queue().Push(TouchEvent::Press(f, name));
}

void AutoPlayer::TrackColumnTurn() {
  SpawnScript* spawn = SpawnScript::Instance;
  GameObject* parent = spawn ? spawn->parentTransform.get() : nullptr;
  if (!parent) return;
  const float az = AzimuthOf(parent->Rotation() * glm::vec3(0.f, 0.f, -1.f));
  if (tracked_ == parent) {
    const float d = WrapDegrees(az - trackedAzimuth_);
    if (std::abs(d) < 10.f) turnPerFrame_ = d;
  }
  tracked_ = parent;
  trackedAzimuth_ = az;
}

void AutoPlayer::ReadChain(std::vector<Board::Entry>& out) const {
  out.clear();
  const ControllerScript* c = ControllerScript::Instance;
  if (!c) return;
  out.reserve(c->ballsList.size() + 2);
  for (const auto& e : c->ballsList) {
    const GameObject* obj = e.ball.get();
    Board::Entry entry;
    entry.kind = obj ? KindOf(obj->tag) : Board::kOther;
    entry.colour = entry.kind == Board::kJewel ? e.activeNum : -1;
    out.push_back(entry);
  }
}

void AutoPlayer::ReadBoard(Board& board) const {
  board = Board();
  ControllerScript* c = ControllerScript::Instance;
  SpawnScript* spawn = SpawnScript::Instance;
  if (!c) return;
  const auto& chain = c->ballsList;
  const int n = static_cast<int>(chain.size());
  ReadChain(board.chain);
  board.combo = combo_;
  board.maxCombo = c->maxComboCounter;
  if (!spawn) return;
  board.colours = spawn->colorCount;
  if (const auto* volume = spawn->jewelPrefab ? spawn->jewelPrefab->GetComponent<CapsuleCollider>() : nullptr)
    board.jewelRadius = volume->radius;
  board.perCoil = spawn->countJewelInCoil > 0 ? spawn->countJewelInCoil : 18;
  const int slots = n + 2 * board.perCoil + 2;
  board.slotY.resize(static_cast<size_t>(slots));
  for (int i = 0; i < slots; ++i) board.slotY[static_cast<size_t>(i)] = spawn->SlotPosition(i).y;
  for (const ObjectRef& r : spawn->rings) {
    if (!r || !Standing(*r)) continue;
    // The run that drops a ring must start in a slot strictly above it: the
    // first slot not above it, found by halves (the slots descend the helix).
    const float y = r->LocalPosition().y;
    int lo = 0, hi = slots + 4 * board.perCoil;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (spawn->SlotPosition(mid).y > y + 1e-4f) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    board.rings.push_back(lo);
  }
  // Height to spare: the lowest jewel's underside over the top of the
  // camera's touch volume, where the camera will be once it has caught up.
  GameObject* cam = c->cameraTransform.get();
  if (!cam || n == 0) return;
  float touchY = cam->Position().y, touchRadius = 0.6f;
  if (auto* volume = cam->GetComponent<SphereCollider>()) {
    touchY = cam->TransformPoint(volume->center).y;
    touchRadius = volume->radius;
  }
  const GameObject* low = chain.back().ball.get();
  const float lowY = low ? EntryPosition(spawn, *low, n - 1).y : touchY + 100.f;
  const float over = touchRadius + board.jewelRadius;
  const float catchUp = c->lastBallY - c->maxDistanceFromBalls - (cam->Position().y - touchY);
  board.margin = lowY - over - std::max(touchY, catchUp);
  board.resetMargin = c->maxDistanceFromBalls - over;
  board.climb = c->speed * 24.f;
}

void AutoPlayer::PredictPositions() const {
  predicted_.clear();
  ringHeights_.clear();
  ControllerScript* c = ControllerScript::Instance;
  SpawnScript* spawn = SpawnScript::Instance;
  if (!c) return;
  const auto& chain = c->ballsList;
  const int n = static_cast<int>(chain.size());
  const int perCoil = spawn && spawn->countJewelInCoil > 0 ? spawn->countJewelInCoil : 18;
  const GameObject* ready = !c->thrownBallsList.empty() ? c->thrownBallsList[0].get() : nullptr;
  const GameObject* cam = c->cameraTransform.get();
  glm::vec3 start = ready ? ready->Position() : cam ? cam->Position() : glm::vec3(0.f);
  if (ready && cam) {
    // Judge the ball from its spot even while it is still gliding there.
    start = cam->TransformPoint(c->firstBallPos);
  }
  launchY_ = start.y;
  launchRadius_ = std::sqrt(start.x * start.x + start.z * start.z);
  for (int i = std::max(0, n - perCoil * kCoilsLookedAt); i < n; ++i) {
    const GameObject* obj = chain[static_cast<size_t>(i)].ball.get();
    if (!obj || !ColliderEnabled(*obj)) continue;
    const glm::vec3 p = EntryPosition(spawn, *obj, i);
    if (p.y < launchY_ - 0.3f) continue;
    const float t = std::max(0.f, (p.y - launchY_) / kThrowSpeed) + kLead;
    const float reach = obj->tag == tags::kBall ? kJewelReach : kBonusReach;
    predicted_.push_back(
        Place(i, AzimuthOf(p) + ColumnTurnPerSecond() * t, std::sqrt(p.x * p.x + p.z * p.z), p.y, reach));
  }
  if (spawn)
    for (const ObjectRef& r : spawn->rings)
      if (r && Standing(*r) && r->Position().y > launchY_) ringHeights_.push_back(r->Position().y);
}

int AutoPlayer::StrikeAt(float azimuth, float& time) const {
  float best = 1e9f;
  int hit = -1;
  const float bx = -std::sin(azimuth / kRadToDeg) * launchRadius_;
  const float bz = -std::cos(azimuth / kRadToDeg) * launchRadius_;
  for (const Predicted& p : predicted_) {
    const float d2 = (p.x - bx) * (p.x - bx) + (p.z - bz) * (p.z - bz);
    if (d2 >= p.reach * p.reach) continue;
    const float contact = p.y - std::sqrt(p.reach * p.reach - d2);
    if (contact < best) {
      best = contact;
      hit = p.index;
    }
  }
  for (float y : ringHeights_)
    if (y - kRingUnderside < best) {
      best = y - kRingUnderside;
      hit = -2;
    }
  time = best < 1e8f ? std::max(0.f, (best - launchY_) / kThrowSpeed) + kLead : 0.f;
  return hit;
}

AutoPlayer::Aim AutoPlayer::ChooseAim() const {
  Aim aim;
  ControllerScript* c = ControllerScript::Instance;
  if (!c || c->thrownBallsList.empty() || !c->thrownBallsList[0] || c->ballsList.empty()) return aim;
  PredictPositions();
  options_.clear();
  float t = 0.f, t2 = 0.f;
  for (const Predicted& p : predicted_) {
    const int k = StrikeAt(p.azimuth, t);
    if (k < 0) continue;
    const bool robust = StrikeAt(p.azimuth - kRobustTurn, t2) == k && StrikeAt(p.azimuth + kRobustTurn, t2) == k;
    auto same = std::find_if(options_.begin(), options_.end(), [k](const Option& o) { return o.struck == k; });
    if (same == options_.end()) {
      options_.push_back({k, p.azimuth, t, robust});
    } else if (!same->robust && robust) {
      *same = {k, p.azimuth, t, robust};
    }
  }
  // A throw that changes nothing: the middle of the widest stretch of aims
  // that meet only a ring or nothing at all.
  constexpr int steps = static_cast<int>(360.f / kWasteStep);
  bool empty[steps];
  for (int s = 0; s < steps; ++s) empty[s] = StrikeAt(static_cast<float>(s) * kWasteStep, t) < 0;
  int bestLength = 0, bestMiddle = 0, run = 0;
  for (int s = 0; s < 2 * steps; ++s) {
    run = empty[s % steps] ? run + 1 : 0;
    if (run > bestLength && run <= steps) {
      bestLength = run;
      bestMiddle = s - run / 2;
    }
  }
  if (bestLength > 0) {
    const float az = static_cast<float>(bestMiddle % steps) * kWasteStep;
    StrikeAt(az, t);
    options_.push_back({-1, az, t, bestLength >= 3});
  }
  Board& board = aimBoard_;
  ReadBoard(board);
  if (trace_ && combo_ != c->comboCounter)
    std::fprintf(stderr, "autoplay frame %lld: counted %d runs in a row, the game %d\n",
                 static_cast<long long>(world_.FrameCount()), combo_, c->comboCounter);
  const Ball ready = BallOf(c->thrownBallsList[0].get());
  const Ball next = c->thrownBallsList.size() > 1 ? BallOf(c->thrownBallsList[1].get()) : Ball();
  const SkillTraits& skill = hand_.Traits();
  int o = -1;
  if (skill.sightTurn > 0.f) {
    const GameObject* cam = c->cameraTransform.get();
    o = ChooseInSight(board, options_, ready, cam ? AzimuthOf(cam->Position()) : 0.f, skill.sightTurn);
  } else {
    o = ChooseOption(board, options_, ready, skill.weighsWaitingBall ? next : Ball());
  }
  if (trace_) {
    std::fprintf(stderr, "autoplay frame %lld options (ready %d/%d, next %d/%d, lowest ring %d, margin %.2f):",
                 static_cast<long long>(world_.FrameCount()), ready.kind, ready.colour, next.kind, next.colour,
                 board.LowestRing(), board.margin);
    for (const Option& op : options_) std::fprintf(stderr, " %d%s", op.struck, op.robust ? "" : "?");
    std::fprintf(stderr, " -> %d\n", o >= 0 ? options_[static_cast<size_t>(o)].struck : -9);
  }
  if (o < 0) return aim;
  aim.valid = true;
  aim.struck = options_[static_cast<size_t>(o)].struck;
  aim.ballAzimuth = options_[static_cast<size_t>(o)].azimuth;
  aim.flightTime = options_[static_cast<size_t>(o)].flightTime;
  aim.width = kNominalWidth;
  // A person aims at the middle of what it sees it can strike.
  if (!hand_.Exact()) StrikeStretch(aim.ballAzimuth, aim.width, aim.ballAzimuth);
  return aim;
}

void AutoPlayer::StrikeStretch(float azimuth, float& width, float& middle) const {
  float t = 0.f;
  const int k = StrikeAt(azimuth, t);
  // A throw that strikes nothing is as good as any other that strikes nothing.
  auto same = [&](float az) {
    const int hit = StrikeAt(az, t);
    return k < 0 ? hit < 0 : hit == k;
  };
  float left = 0.f, right = 0.f;
  while (left < kWidestStretch && same(azimuth - left - kStretchStep)) left += kStretchStep;
  while (right < kWidestStretch && same(azimuth + right + kStretchStep)) right += kStretchStep;
  width = left + right + kStretchStep;
  middle = azimuth + (right - left) * 0.5f;
}

int AutoPlayer::ColoursInSight() const {
  ControllerScript* c = ControllerScript::Instance;
  SpawnScript* spawn = SpawnScript::Instance;
  if (!c) return 0;
  const auto& chain = c->ballsList;
  const int n = static_cast<int>(chain.size());
  const int perCoil = spawn && spawn->countJewelInCoil > 0 ? spawn->countJewelInCoil : 18;
  uint32_t seen = 0;
  for (int i = std::max(0, n - perCoil * kCoilsLookedAt); i < n; ++i) {
    const auto& e = chain[static_cast<size_t>(i)];
    if (e.ball && e.ball->tag == tags::kBall && e.activeNum >= 0 && e.activeNum < 32) seen |= 1u << e.activeNum;
  }
  int colours = 0;
  for (; seen; seen &= seen - 1) ++colours;
  return colours;
}

void AutoPlayer::AimLaser() {
  ControllerScript* c = ControllerScript::Instance;
  SpawnScript* spawn = SpawnScript::Instance;
  if (!c || !spawn) return;
  const int64_t f = world_.FrameCount();
  const int reaim = hand_.LaserReaimFrames();
  if (spawn->chest) {  // the beam knocks on the chest too
    wakeFrame_ = f + reaim - 2 + DragAndRelease(AzimuthOf(spawn->chest->Position()), 0.f, kNominalWidth);
    return;
  }
  const auto& chain = c->ballsList;
  const int n = static_cast<int>(chain.size());
  if (n == 0) return;
  const int perCoil = spawn->countJewelInCoil > 0 ? spawn->countJewelInCoil : 18;
  // The beam is a line straight up: it meets the lowest object within a
  // jewel's radius of it, or a ring.
  const float ahead = (1.f + static_cast<float>(reaim) * 0.5f) / 60.f;
  predicted_.clear();
  for (int i = std::max(0, n - perCoil * kCoilsLookedAt); i < n; ++i) {
    const GameObject* obj = chain[static_cast<size_t>(i)].ball.get();
    if (!obj || !ColliderEnabled(*obj)) continue;
    const glm::vec3 p = EntryPosition(spawn, *obj, i);
    const float reach = obj->tag == tags::kBall ? kBeamJewelReach : kBeamBonusReach;
    predicted_.push_back(
        Place(i, AzimuthOf(p) + ColumnTurnPerSecond() * ahead, std::sqrt(p.x * p.x + p.z * p.z), p.y, reach));
  }
  float ringY = 1e9f;
  for (const ObjectRef& r : spawn->rings)
    if (r && Standing(*r)) ringY = std::min(ringY, r->Position().y);
  // What a ray from below meets first: the lowest underside along it.
  auto beamAt = [&](float az) {
    int hit = -1;
    float low = ringY - kRingUnderside + 0.07f;
    const float sx = -std::sin(az / kRadToDeg), cz = -std::cos(az / kRadToDeg);
    for (const Predicted& p : predicted_) {
      const float d2 = (p.x - sx * p.radius) * (p.x - sx * p.radius) + (p.z - cz * p.radius) * (p.z - cz * p.radius);
      if (d2 >= p.reach * p.reach) continue;
      const float underside = p.y - std::sqrt(p.reach * p.reach - d2);
      if (underside >= low) continue;
      low = underside;
      hit = p.index;
    }
    return hit;
  };
  std::vector<int>& targets = laserTargets_;
  std::vector<float>& aims = laserAims_;
  targets.clear();
  aims.clear();
  for (const Predicted& p : predicted_) {
    const int k = beamAt(p.azimuth);
    if (k < 0 || std::find(targets.begin(), targets.end(), k) != targets.end()) continue;
    targets.push_back(k);
    aims.push_back(p.azimuth);
  }
  const int steps = static_cast<int>(360.f / kWasteStep);
  for (int s = 0; s < steps; ++s) {
    const float az = static_cast<float>(s) * kWasteStep;
    if (beamAt(az) < 0 && beamAt(az - kWasteStep) < 0 && beamAt(az + kWasteStep) < 0) {
      targets.push_back(-1);
      aims.push_back(az);
      break;
    }
  }
  Board board;
  ReadBoard(board);
  const Ball ready = !c->thrownBallsList.empty() ? BallOf(c->thrownBallsList[0].get()) : Ball();
  const int k = ChooseLaserTarget(board, targets, ready);
  const auto it = std::find(targets.begin(), targets.end(), k);
  if (trace_) {
    std::fprintf(stderr, "autoplay frame %lld laser: chain %d, lowest ring %d, targets", static_cast<long long>(f), n,
                 board.LowestRing());
    for (int t : targets) std::fprintf(stderr, " %d", t);
    std::fprintf(stderr, " -> %d\n", k);
  }
  if (it == targets.end()) return;
  wakeFrame_ = f + reaim - 2 + DragAndRelease(aims[static_cast<size_t>(it - targets.begin())], 0.f, kNominalWidth);
}

void AutoPlayer::Tap() {
  UiSystem& screen = world_.System<UiSystem>();
  const glm::vec2 p(screen.ScreenWidth() * 0.5f, screen.ScreenHeight() * 0.75f);
  const int64_t f = world_.FrameCount();
  auto& q = world_.System<InputSystem>().Queue();
  q.Push(TouchEvent::Down(f, p));
  q.Push(TouchEvent::Up(f + 1, p));
  wakeFrame_ = f + 24;
  releaseFrame_ = f + 1;  // a release in play throws, and starts the shot delay
}

void AutoPlayer::StartThrow(float minDrag) {
  ControllerScript* c = ControllerScript::Instance;
  const Aim aim = ChooseAim();
  if (!aim.valid) return;
  const int64_t f = world_.FrameCount();
  if (trace_) {
    traceChain_.clear();
    for (const auto& e : c->ballsList) traceChain_.push_back(e.ball);
    traceExpected_ = aim.struck;
  }
  flying_ = c->thrownBallsList[0];
  JudgeThrow(true);  // an earlier throw that has shown nothing by now did nothing
  thrownBoard_ = aimBoard_;
  thrownBall_ = BallOf(flying_.get());
  thrownAt_ = aim.struck;
  thrownChain_.clear();
  for (const auto& e : c->ballsList) thrownChain_.push_back(e.ball);
  judging_ = true;
  const int frames = DragAndRelease(aim.ballAzimuth, minDrag, aim.width);
  hand_.Reset();
  releaseFrame_ = f + frames;
  wakeFrame_ = f + frames + 1;
  // Decide again once this ball has struck, when the chain is as it will be;
  // a throw that strikes nothing changes nothing and need not be waited for.
  strikeFrame_ = aim.struck >= 0 ? f + frames + static_cast<int64_t>(std::ceil(aim.flightTime * 60.f)) : f + frames + 1;
}

void AutoPlayer::JudgeThrow(bool finished) {
  if (!judging_) return;
  ControllerScript* c = ControllerScript::Instance;
  if (!c) {
    judging_ = false;
    return;
  }
  // Until it is gone or due to strike, the ball is seen flying.
  if (!finished && flying_ && world_.FrameCount() < strikeFrame_) return;
  const auto& chain = c->ballsList;
  size_t first = 0;  // the first entry not as it stood at the throw
  while (first < chain.size() && first < thrownChain_.size() && chain[first].ball == thrownChain_[first]) ++first;
  if (first == chain.size() && first == thrownChain_.size()) {
    // Still in flight, or gone into the air or a ring: nothing to count.
    if (finished || !flying_) judging_ = false;
    return;
  }
  // What the throw did is the strike, of those the ball could have made, that
  // leaves the chain as it now stands (but for bonuses a long run has added at
  // its end meanwhile): the one aimed at first, else one at or just below the
  // first entry that changed (a run, a stretch or a bomb's blast starts at
  // most a few entries above the entry struck).
  thread_local std::vector<Board::Entry> seen;
  ReadChain(seen);
  auto same = [](const Board& b) {
    if (b.chain.size() > seen.size()) return false;
    for (size_t i = 0; i < b.chain.size(); ++i)
      if (b.chain[i].kind != seen[i].kind || b.chain[i].colour != seen[i].colour) return false;
    for (size_t i = b.chain.size(); i < seen.size(); ++i)
      if (seen[i].kind == Board::kJewel) return false;
    return true;
  };
  thread_local Board b;
  auto explains = [&](int k) {
    b = thrownBoard_;
    const Gain g = Strike(b, thrownBall_, k);
    if (!same(b)) return false;
    combo_ = ComboAfter(combo_, thrownBoard_.maxCombo, g);
    judging_ = false;
    return true;
  };
  constexpr int kFurthestBelow = 12;  // entries between a bomb and the highest one its blast takes
  const int n = static_cast<int>(thrownBoard_.chain.size());
  if (thrownAt_ >= 0 && explains(thrownAt_)) return;
  for (int k = static_cast<int>(first); k < n && k <= static_cast<int>(first) + kFurthestBelow; ++k)
    if (k != thrownAt_ && explains(k)) return;
  // Nothing the ball could strike explains it: the ball is judged on the
  // chain as it now stands.
  thrownBoard_.chain = seen;
  thrownChain_.clear();
  for (const auto& e : chain) thrownChain_.push_back(e.ball);
  if (finished || !flying_) judging_ = false;
}

bool AutoPlayer::InShotDelay(int64_t frame) const {
  // A release two frames from now (the quickest drag) is the next one.
  const int64_t last = std::max(releaseFrame_, laserEnd_);
  return last >= 0 && frame + 2 < last + kShotDelay;
}

void AutoPlayer::TraceStrike() {
  if (traceChain_.empty() && traceExpected_ < 0) return;
  ControllerScript* c = ControllerScript::Instance;
  if (!c) return;
  if (flying_ && world_.FrameCount() < strikeFrame_ + 6) return;
  const auto& chain = c->ballsList;
  size_t diff = 0;
  while (diff < chain.size() && diff < traceChain_.size() && chain[diff].ball == traceChain_[diff]) ++diff;
  const bool unchanged = diff == chain.size() && diff == traceChain_.size();
  const int actual = unchanged ? -1 : static_cast<int>(diff);
  ++traceThrows_;
  // An insertion at k shows as the first change at k; a run that held the new
  // jewel removes from its top, at or above k.
  const bool ok = (traceExpected_ < 0 && unchanged) ||
                  (traceExpected_ >= 0 && !unchanged &&
                   (chain.size() > traceChain_.size() ? actual == traceExpected_ : actual <= traceExpected_));
  if (!ok) ++traceMisses_;
  std::fprintf(stderr, "autoplay frame %lld throw %d: expected %d, chain %zu -> %zu, first change %d%s (%d/%d off)\n",
               static_cast<long long>(world_.FrameCount()), traceThrows_, traceExpected_, traceChain_.size(),
               chain.size(), actual, ok ? "" : "  MISMATCH", traceMisses_, traceThrows_);
  traceChain_.clear();
  traceExpected_ = -1;
}

void AutoPlayer::ThrowAtChest() {
  SpawnScript* spawn = SpawnScript::Instance;
  ControllerScript* c = ControllerScript::Instance;
  if (!spawn || !spawn->chest || !c || c->thrownBallsList.empty() || !c->thrownBallsList[0]) return;
  const glm::vec3 chest = spawn->chest->Position();
  const float rise = std::max(0.f, (chest.y - c->thrownBallsList[0]->Position().y) / kThrowSpeed) + kLead;
  const int frames = DragAndRelease(AzimuthOf(chest) + ColumnTurnPerSecond() * rise, 0.f, kNominalWidth);
  hand_.Reset();
  releaseFrame_ = world_.FrameCount() + frames;
  wakeFrame_ = world_.FrameCount() + 22 + frames;
}

int AutoPlayer::DragAndRelease(float azimuth, float minDrag, float width) {
  ControllerScript* c = ControllerScript::Instance;
  if (!c) return 0;
  const float power = CameraScript::Instance ? static_cast<float>(CameraScript::Instance->powerOfRotation) : 0.f;
  if (power <= 0.f) return 0;
  // The ready ball and the beam both rise on the jewel line straight ahead of the camera.
  const GameObject* cam = c->cameraTransform.get();
  const GameObject* ready = !c->thrownBallsList.empty() ? c->thrownBallsList[0].get() : nullptr;
  const float from = cam ? AzimuthOf(cam->Position()) : ready ? AzimuthOf(ready->Position()) : 0.f;
  UiSystem& screen = world_.System<UiSystem>();
  const float w = static_cast<float>(screen.ScreenWidth());
  const float h = static_cast<float>(screen.ScreenHeight());
  const float turn = WrapDegrees(azimuth - from);
  // The turn follows the finger: powerOfRotation degrees per quarter screen width.
  const float quarter = std::floor(w / 4.f);
  const float pixelsPerDegree = quarter / power;
  float dx = turn * pixelsPerDegree;
  if (std::abs(dx) < minDrag) dx = dx < 0.f ? -minDrag : minDrag;  // a lesson needs a real drag
  const float widthPixels = width * pixelsPerDegree;
  const int frames = hand_.DragFrames(dx, widthPixels, w);
  // The column goes on turning while the finger moves: the aim is where the
  // target will be at the lift (aims are chosen for the quickest drag).
  dx += ColumnTurnPerSecond() * static_cast<float>(frames - 2) / 60.f * pixelsPerDegree;
  dx += hand_.EndpointError(widthPixels, w);
  dx *= hand_.DragMade();
  const float startX = std::clamp(w * 0.5f - dx * 0.5f, 0.f, w - 1.f);
  const float targetX = std::clamp(startX + dx, 0.f, w - 1.f);
  const int64_t f = world_.FrameCount();
  auto& q = world_.System<InputSystem>().Queue();
  const float y = h * 0.75f;
  q.Push(TouchEvent::Down(f, {startX, y}));
  // The finger eases in and out as a hand does (a minimum-jerk path), and
  // stands on the target in the frame before it lifts.
  for (int i = 1; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames - 1);
    const float s = t * t * t * (10.f - 15.f * t + 6.f * t * t);
    q.Push(TouchEvent::Move(f + i, {startX + (targetX - startX) * s, y}));
  }
  q.Push(TouchEvent::Up(f + frames, {targetX, y}));
  return frames;
}

void AutoPlayer::Think() {
  if (world_.ScenesLoaded() != scenes_) {  // a fresh scene: forget the old one
    scenes_ = world_.ScenesLoaded();
    wakeFrame_ = world_.FrameCount() + 10;
    hand_.Reset();
    tracked_ = ObjectRef();
    turnPerFrame_ = 0.f;
    flying_ = ObjectRef();
    releaseFrame_ = -1;
    laserEnd_ = -1;
    laserOn_ = false;
    combo_ = 0;
    judging_ = false;
    traceChain_.clear();
    traceExpected_ = -1;
  }
  TrackColumnTurn();
  if (trace_) TraceStrike();
  const int64_t f = world_.FrameCount();
  MenuUIScript* ui = MenuUIScript::Instance;
  ControllerScript* c = ControllerScript::Instance;
  // The beam's end is seen (it ended in the frame before this one); the shot
  // delay runs from it.
  const bool laser = ui && ui->cps == ControlPanelState::Laser;
  if (laserOn_ && !laser) laserEnd_ = f - 1;
  laserOn_ = laser;
  JudgeThrow(false);
  if (f < wakeFrame_) return;
  const std::string state = ScreenState(world_);
  if (state == "menu") {
    PressButton("playButton");
  } else if (state == "gameOver") {
    PressButton("gameOverButton");
  } else if (state == "finished") {
    PressButton("finishButton");
  } else if (state == "playing" || state == "chestPhase") {
    if (laser) {
      AimLaser();
      return;
    }
    if (flying_ && f < strikeFrame_ + 1) return;
    // A person takes in the board once the last throw has struck, chooses and
    // puts the finger down; meanwhile the ball settles and the delay passes.
    if (!hand_.Reacted(f, state == "chestPhase" ? 1 : ColoursInSight())) return;
    // The shot delay ends at a frame the player knows: the next drag may
    // start before it, so that its release comes just after.
    if (InShotDelay(f)) return;
    // A ready ball that was destroyed while it waited launches nothing when
    // released, and the release brings the next one up.
    if (c && !c->thrownBallsList.empty() && !c->thrownBallsList[0]) {
      Tap();
      wakeFrame_ = f + 3;
      return;
    }
    // Aim from the ready spot: wait (a little) for the ball to reach it.
    const GameObject* ready = c && !c->thrownBallsList.empty() ? c->thrownBallsList[0].get() : nullptr;
    if (ready && glm::distance(ready->LocalPosition(), c->firstBallPos) > 0.02f) {
      if (settleSince_ < 0) settleSince_ = f;
      if (f < settleSince_ + kSettlePatience) return;
    }
    settleSince_ = -1;
    if (state == "chestPhase") {
      ThrowAtChest();
    } else {
      StartThrow(0.f);
    }
  } else if (state == "tutorial" && c && c->isGame) {
    // The first lesson is a tap, the second a drag of more than 5 pixels.
    if (ui->educationStep == 0) {
      Tap();
    } else {
      StartThrow(8.f);
    }
  }
}

}  // namespace gs
