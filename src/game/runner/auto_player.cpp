#include "game/runner/auto_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/camera/camera_script.h"
#include "game/level/controller_script.h"
#include "game/rules/camera_rules.h"
#include "game/rules/jewel_layout.h"
#include "game/rules/tags.h"
#include "game/runner/screen_state.h"
#include "game/spawn/spawn_script.h"
#include "game/ui/menu_ui_script.h"
#include "platform/core/task_scheduler.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"

namespace gs {

namespace {
constexpr float kNominalWidth = 20.f;  // degrees: the jewels' spacing, the target of a beam or the chest
constexpr int kButtonPatience = 45;    // frames between two presses of a screen's button
constexpr int kSettlePatience = 12;    // frames to wait for the ready ball to reach its spot
constexpr float kPastTheLesson = 3.f;  // pixels a lesson's drag goes beyond the length it must pass
// Frames from a throw until a release throws again: the shot delay, then the next frame.
const int kShotDelay = static_cast<int>(TicksFor(MenuUIScript::kShotDelay)) + 1;

AutoPlayer::Ball BallOf(const GameObject* obj) {
  AutoPlayer::Ball b;
  if (!obj) return b;
  if (obj->tag == tags::kThrownBall) {
    b.kind = AutoPlayer::Ball::kJewel;
    b.colour = ActiveColourModel(*obj);
  } else if (obj->tag == tags::kFireball) {
    b.kind = AutoPlayer::Ball::kFireball;
  } else if (obj->tag == tags::kTransparent) {
    b.kind = AutoPlayer::Ball::kTransparent;
  }
  return b;
}

}  // namespace

AutoPlayer::AutoPlayer(World& world, Skill skill, uint32_t seed) : world_(world), hand_(skill, seed) {
  const char* trace = std::getenv("GEMSPIRE_AUTOPLAY_TRACE");
  trace_ = trace && *trace && *trace != '0';
  checkStrikes_ = trace_;
}

void AutoPlayer::PressButton(const char* name) {
  const int64_t f = world_.FrameCount();
  // As a player would: once the button can be reached (it slides in first).
  if (!world_.System<UiSystem>().NamedPressRefusal(name).empty()) return;
  if (f - lastButtonFrame_ < kButtonPatience) return;
  lastButtonFrame_ = f;
  world_.System<InputSystem>().Queue().Push(TouchEvent::Press(f, name));
}

AutoPlayer::Aim AutoPlayer::ChooseAim() const {
  Aim aim;
  ControllerScript* c = ControllerScript::Instance;
  if (!c || c->thrownBallsList.empty() || !c->thrownBallsList[0] || c->ballsList.empty()) return aim;
  FindStrikeOptions();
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
  const float ahead = (1.f + static_cast<float>(reaim) * 0.5f) / 60.f;
  FindLaserTargets(ahead);
  const std::vector<int>& targets = laserTargets_;
  const std::vector<float>& aims = laserAims_;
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
  if (checkStrikes_) {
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
  if (trace_)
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
  const float rise = FlightTime(c->thrownBallsList[0]->Position().y, chest.y);
  const int frames = DragAndRelease(AzimuthOf(chest) + ColumnTurnPerSecond() * rise, 0.f, kNominalWidth);
  hand_.Reset();
  releaseFrame_ = world_.FrameCount() + frames;
  wakeFrame_ = world_.FrameCount() + 22 + frames;
}

int AutoPlayer::DragAndRelease(float azimuth, float minDrag, float width) {
  ControllerScript* c = ControllerScript::Instance;
  if (!c) return 0;
  const int power = CameraScript::Instance ? CameraScript::Instance->powerOfRotation : 0;
  if (power <= 0) return 0;
  // The ready ball and the beam both rise on the jewel line straight ahead of the camera.
  const GameObject* cam = c->cameraTransform.get();
  const GameObject* ready = !c->thrownBallsList.empty() ? c->thrownBallsList[0].get() : nullptr;
  const float from = cam ? AzimuthOf(cam->Position()) : ready ? AzimuthOf(ready->Position()) : 0.f;
  UiSystem& screen = world_.System<UiSystem>();
  const float w = static_cast<float>(screen.ScreenWidth());
  const float h = static_cast<float>(screen.ScreenHeight());
  const float turn = WrapDegrees(azimuth - from);
  // The turn follows the finger as the game turns it (camera_rules.h).
  const float pixelsPerDegree =
      camera_rules::DragPixelsPerDegree(camera_rules::QuarterWidth(screen.ScreenWidth()), power);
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
  if (checkStrikes_) TraceStrike();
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
  const ScreenState state = ScreenStateOf(world_);
  if (state == ScreenState::kMenu) {
    PressButton("playButton");
  } else if (state == ScreenState::kGameOver) {
    PressButton("gameOverButton");
  } else if (state == ScreenState::kFinished) {
    PressButton("finishButton");
  } else if (state == ScreenState::kPlaying || state == ScreenState::kChestPhase) {
    if (laser) {
      AimLaser();
      return;
    }
    if (flying_ && f < strikeFrame_ + 1) return;
    // A person takes in the board once the last throw has struck, chooses and
    // puts the finger down; meanwhile the ball settles and the delay passes.
    if (!hand_.Reacted(f, state == ScreenState::kChestPhase ? 1 : ColoursInSight())) return;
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
    if (state == ScreenState::kChestPhase) {
      ThrowAtChest();
    } else {
      StartThrow(0.f);
    }
  } else if (state == ScreenState::kTutorial && c && c->isGame) {
    // The first lesson is a tap, the second a drag longer than the lesson asks.
    if (ui->educationStep == 0) {
      Tap();
    } else {
      StartThrow(camera_rules::kLessonDragPixels + kPastTheLesson);
    }
  }
}

}  // namespace gs
