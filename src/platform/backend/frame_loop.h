#pragma once
// The work of one display frame, for every backend: run as many fixed 1/60 s
// simulation steps as the wall clock owes (or exactly one in a run without a
// watcher), with the app's hooks around each step; draw the newest state;
// save any screenshot due; present. The backend calls Frame() from its own
// loop or from the browser's, and paces it; this object never waits.
//
// The scene's screen follows the surface: its size, pixel ratio and safe-area
// insets (or the options' stand-ins for the last two) go to the UI system,
// and a resized window or canvas, a rotated phone, is seen at the start of
// the next frame, before its steps.
//
// With BackendOptions::adaptiveResolution, each frame's wall time goes to the
// world's RenderScale, and the surface draws at the resolution it picks
// (Surface::SetResolution); the layout, the input and the state dump keep the
// surface's full size.
//
// Once a frame is on screen, each frame makes a few of the sounds the scene
// asked for (platform/audio/sound_bank.h): the first frame waits for none.
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/backend_options.h"
#include "platform/backend/frame_pacer.h"

namespace gs {

class Renderer;
class World;

class FrameLoop {
 public:
  // Sounds made a frame after the first, about a millisecond each: a dozen
  // are made within a tenth of a second, before a player can tap anything.
  static constexpr int kSoundsPerFrame = 2;

  // The references must outlive the loop.
  FrameLoop(World& world, const BackendOptions& options, Surface& surface, Renderer& renderer);

  // Gives the scene the surface's screen and starts the app's first scene.
  // False when the app's start failed: the run ends.
  bool Start();
  // One display frame, `seconds` of wall time after the last. Returns whether
  // the run goes on (false once the app's finished hook or maxFrames ended it).
  bool Frame(double seconds);
  // Ends the run from outside (the player closed the window).
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  // After the last frame: the end-of-run screenshot, and a log line for each
  // chosen frame the run never reached.
  void Finish();

 private:
  void FollowSurface();
  void Save(const std::string& path);

  World& world_;
  const BackendOptions& options_;
  Surface& surface_;
  Renderer& renderer_;
  FramePacer pacer_;
  glm::ivec2 size_{0};
  glm::ivec2 drawn_{0};  // the surface's drawing size at the last frame
  float pixelRatio_ = 0.f;
  SafeAreaInsets insets_;
  std::vector<bool> taken_;  // per options_.screenshotsAt
  bool running_ = true;
  bool drewOnce_ = false;
  bool shownOnce_ = false;
};

}  // namespace gs
