/*
 * Drives a run from its first scene to its last screenshot. Start passes the surface's screen to
 * the UI before the app's scene hook runs; each Frame then follows the surface, steps the world,
 * draws, saves due screenshots and presents, in that order. The hooks and the frame limit end the
 * run by clearing running_, which Frame returns to the backend. Finish comes last, since it
 * redraws the world and reports the screenshots that were never taken.
 */
#include "platform/backend/frame_loop.h"

#include <algorithm>

#include "platform/audio/sound_bank.h"
#include "platform/core/world.h"
#include "platform/render/render_scale.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace gs {

// taken_ gets its size here and is indexed alongside options.screenshotsAt, so that list must keep
// its length while the loop lives.
FrameLoop::FrameLoop(World& world, const BackendOptions& options, Surface& surface, Renderer& renderer)
    : world_(world),
      options_(options),
      surface_(surface),
      renderer_(renderer),
      taken_(options.screenshotsAt.size(), false) {}

void FrameLoop::FollowSurface() {
  const glm::ivec2 size = surface_.PixelSize();
  const float ratio = options_.pixelRatio > 0.f ? options_.pixelRatio : surface_.PixelRatio();
  const SafeAreaInsets insets = options_.safeArea ? *options_.safeArea : surface_.SafeArea();
  // size_ starts at 0 x 0 and a surface is at least 1 x 1, so the first call always gets past this
  // test.
  if (size == size_ && ratio == pixelRatio_ && insets == insets_) return;
  size_ = size;
  pixelRatio_ = ratio;
  insets_ = insets;
  world_.System<UiSystem>().SetScreen(size, ratio, insets);
  // Never above the pixel ratio, never below one pixel per point.
  if (options_.adaptiveResolution) world_.System<RenderScale>().SetRange(std::min(1.f, ratio), ratio);
}

bool FrameLoop::Start() {
  FollowSurface();
  if (options_.startScene && !options_.startScene(world_)) running_ = false;
  return running_;
}

bool FrameLoop::Frame(double seconds) {
  if (!running_) return false;
  FollowSurface();
  const int steps = options_.oneStepPerFrame ? 1 : pacer_.Advance(seconds);
  // A hook that ends the run also cancels the steps still owed, but the state it ended on is still
  // drawn below.
  for (int i = 0; i < steps && running_; ++i) {
    if (options_.beforeStep) options_.beforeStep(world_);
    world_.Step();
    if (options_.finished && options_.finished(world_)) running_ = false;
    if (options_.maxFrames > 0 && world_.FrameCount() >= options_.maxFrames) running_ = false;
  }

  if (!surface_.Drawable()) return running_;  // nothing to draw on: the steps alone
  if (options_.adaptiveResolution) {
    RenderScale& scale = world_.System<RenderScale>();
    scale.Frame(seconds);
    surface_.SetResolution(scale.Fraction());
  }
  // Read after SetResolution, which may change it, and kept because Save needs the size of the
  // picture it reads back.
  drawn_ = surface_.DrawingSize();
  renderer_.Draw(world_, drawn_.x, drawn_.y);
  drewOnce_ = true;
  // One display frame may run several steps, so the test is >=: if the count goes from 100 to 102,
  // a screenshot set for 101 is saved at 102. taken_ keeps it from being saved again.
  for (size_t i = 0; i < options_.screenshotsAt.size(); ++i)
    if (!taken_[i] && world_.FrameCount() >= options_.screenshotsAt[i].frame) {
      Save(options_.screenshotsAt[i].path);
      taken_[i] = true;
    }
  if (options_.screenshotNow) {
    const std::string path = options_.screenshotNow(world_);
    if (!path.empty()) Save(path);
  }
  surface_.Present();
  // Tested before shownOnce_ is set below, so sounds are first made in the second drawn frame.
  if (shownOnce_) world_.System<SoundBank>().MakeSome(kSoundsPerFrame);
  if (!shownOnce_) {
    shownOnce_ = true;
    if (options_.launched) {
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *options_.launched);
      world_.GetLog().Write("First frame shown " + std::to_string(ms.count()) + " ms after launch");
    }
  }
  return running_;
}

void FrameLoop::Finish() {
  running_ = false;
  if (!options_.screenshot.empty() && !surface_.Drawable()) {
    world_.GetLog().Show("Screenshot not saved: the surface has nothing to draw on (" + options_.screenshot + ")");
  } else if (!options_.screenshot.empty()) {
    // The back buffer is undefined after a present: draw the last state once more.
    if (!drewOnce_) world_.GetLog().Write("Screenshot of a run that drew nothing: the first frame is drawn");
    drawn_ = surface_.DrawingSize();
    renderer_.Draw(world_, drawn_.x, drawn_.y);
    Save(options_.screenshot);
  }
  for (size_t i = 0; i < taken_.size(); ++i)
    if (!taken_[i])
      world_.GetLog().Show("Screenshot not saved: the run ended before frame " +
                           std::to_string(options_.screenshotsAt[i].frame) + " (" + options_.screenshotsAt[i].path +
                           ")");
}

// Must follow a Draw that used drawn_. A failed save is logged and the run goes on.
void FrameLoop::Save(const std::string& path) {
  std::string error;
  if (renderer_.SaveFrame(path, drawn_.x, drawn_.y, error))
    world_.GetLog().Write("Screenshot saved: " + path);
  else
    world_.GetLog().Show("Screenshot not saved: " + error);
}

}  // namespace gs
