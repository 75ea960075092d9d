// The built-in player's geometry: what it sees. The board it plans on, read
// from the scene (the chain, the rings, the sizes of the volumes, the height
// the camera leaves); where every low jewel, bonus and ring will stand when a
// ball released now gets to its height, the helix turning on meanwhile; and
// so which object each aim would strike first, for a ball or for the laser's
// beam.
#include <algorithm>
#include <cmath>

#include "game/level/controller_script.h"
#include "game/level/physics_calls.h"
#include "game/rules/camera_rules.h"
#include "game/rules/chain_rules.h"
#include "game/rules/tags.h"
#include "game/runner/auto_player.h"
#include "game/spawn/spawn_script.h"
#include "platform/core/game_object.h"
#include "platform/physics/sphere_collider.h"

namespace gs {

namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kThrowSpeed = ControllerScript::kThrowRise / ControllerScript::kThrowTime;  // straight up
constexpr int kCoilsLookedAt = 3;       // jewels above the lowest coils are hidden behind them
constexpr float kLead = 2.f / 60.f;     // the drag and the release take two frames
constexpr float kRobustTurn = 4.f;      // degrees an aim may be off and still strike the same object
constexpr float kWasteStep = 5.f;       // degrees between the aims tried for a throw that strikes nothing
constexpr float kStretchStep = 1.f;     // degrees between the aims tried for a strike's stretch
constexpr float kWidestStretch = 40.f;  // degrees to either side
constexpr int kFramesAThrow = 24;       // about the frames one throw takes, from a release to the next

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

float AutoPlayer::FlightTime(float fromY, float toY) { return std::max(0.f, (toY - fromY) / kThrowSpeed) + kLead; }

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
  // The sizes the strikes stand on, as the scene's templates made them.
  if (spawn->jewelPrefab) board.jewelRadius = VolumeRadius(*spawn->jewelPrefab);
  if (const GameObject* ready = !c->thrownBallsList.empty() ? c->thrownBallsList[0].get() : nullptr)
    board.ballRadius = VolumeRadius(*ready);
  for (const ObjectRef& bonus : spawn->bonusesPrefabs)
    if (bonus && bonus->tag == tags::kBomb) board.bombRadius = VolumeRadius(*bonus);
  if (spawn->ringPrefab) board.ringHalfHeight = VolumeHalfHeight(*spawn->ringPrefab);
  board.jewelLine = chain_rules::JewelLine(spawn->columnRadius);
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
  float touchY = cam->Position().y, touchRadius = 0.f;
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
  // The climb near the chain; farther below, the camera catches up, which the
  // margin counts from where it will then stand.
  board.climb = camera_rules::ClimbPerFrame(c->speed, 0.f, c->maxDistanceFromBalls) * kFramesAThrow;
}

void AutoPlayer::PredictPositions() const {
  predicted_.clear();
  ringUndersides_.clear();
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
  // A ball centre this close (horizontally) to an object's touches it: the
  // two volumes' radii. Every jewel is taken at the jewel template's radius
  // (a thrown jewel that joined keeps the thrown ball's smaller volume), as
  // the balancing figures were measured.
  const float ballRadius = ready ? VolumeRadius(*ready) : 0.f;
  const float jewelRadius = spawn && spawn->jewelPrefab ? VolumeRadius(*spawn->jewelPrefab) : 0.f;
  for (int i = std::max(0, n - perCoil * kCoilsLookedAt); i < n; ++i) {
    const GameObject* obj = chain[static_cast<size_t>(i)].ball.get();
    if (!obj || !ColliderEnabled(*obj)) continue;
    const glm::vec3 p = EntryPosition(spawn, *obj, i);
    if (p.y < launchY_ - 0.3f) continue;
    const float t = FlightTime(launchY_, p.y);
    const float reach = (obj->tag == tags::kBall ? jewelRadius : VolumeRadius(*obj)) + ballRadius;
    predicted_.push_back(
        Place(i, AzimuthOf(p) + ColumnTurnPerSecond() * t, std::sqrt(p.x * p.x + p.z * p.z), p.y, reach));
  }
  if (spawn)
    for (const ObjectRef& r : spawn->rings)
      if (r && Standing(*r) && r->Position().y > launchY_)
        ringUndersides_.push_back(r->Position().y - (VolumeHalfHeight(*r) + ballRadius));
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
  for (float underside : ringUndersides_)
    if (underside < best) {
      best = underside;
      hit = -2;
    }
  time = best < 1e8f ? FlightTime(launchY_, best) : 0.f;
  return hit;
}

void AutoPlayer::FindStrikeOptions() const {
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

void AutoPlayer::FindLaserTargets(float ahead) {
  const ControllerScript* c = ControllerScript::Instance;
  const SpawnScript* spawn = SpawnScript::Instance;
  laserTargets_.clear();
  laserAims_.clear();
  if (!c || !spawn) return;
  const auto& chain = c->ballsList;
  const int n = static_cast<int>(chain.size());
  const int perCoil = spawn->countJewelInCoil > 0 ? spawn->countJewelInCoil : 18;
  const float jewelRadius = spawn->jewelPrefab ? VolumeRadius(*spawn->jewelPrefab) : 0.f;
  // The beam is a line straight up (a ray, as the laser casts it): it meets
  // the lowest object within that object's own radius of it, or a ring.
  predicted_.clear();
  for (int i = std::max(0, n - perCoil * kCoilsLookedAt); i < n; ++i) {
    const GameObject* obj = chain[static_cast<size_t>(i)].ball.get();
    if (!obj || !ColliderEnabled(*obj)) continue;
    const glm::vec3 p = EntryPosition(spawn, *obj, i);
    const float reach = obj->tag == tags::kBall ? jewelRadius : VolumeRadius(*obj);
    predicted_.push_back(
        Place(i, AzimuthOf(p) + ColumnTurnPerSecond() * ahead, std::sqrt(p.x * p.x + p.z * p.z), p.y, reach));
  }
  float ringUnderside = 1e9f;
  for (const ObjectRef& r : spawn->rings)
    if (r && Standing(*r)) ringUnderside = std::min(ringUnderside, r->Position().y - VolumeHalfHeight(*r));
  // What a ray from below meets first: the lowest underside along it.
  auto beamAt = [&](float az) {
    int hit = -1;
    float low = ringUnderside;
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
}

}  // namespace gs
