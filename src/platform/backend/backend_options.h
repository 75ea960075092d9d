#pragma once
// What the app asks of any backend that puts the game on a screen, in
// platform terms (widget names, frame numbers, callbacks). The game's own
// command line is parsed by the app. A backend's own options derive from this
// (DesktopOptions adds the window's).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/screen_input.h"
#include "platform/ui/safe_area.h"

namespace gs {

class World;

struct FrameScreenshot {
  int64_t frame = 0;  // saved right after the frame with FrameCount() == frame is drawn
  std::string path;
};

struct BackendOptions : ScreenControls {
  bool sound = true;  // open the sound device; off: silent

  // Stand-ins for what the surface reports, to see another device's layout
  // on this one: safe-area insets in pixels, and pixels per point (0: the
  // surface's own).
  std::optional<SafeAreaInsets> safeArea;
  float pixelRatio = 0.f;

  // Step the simulation exactly once per drawn frame, as fast as the renderer
  // goes, instead of following the wall clock. Runs without a person watching
  // (offscreen, --autoplay, --input) use it so frame numbers are exact.
  bool oneStepPerFrame = false;
  // Draw frames at a resolution chosen from the measured frame times, between
  // one pixel per point and the pixel ratio (render/render_scale.h), where the
  // surface can stretch them (Surface::SetResolution), so a dense screen on a
  // slow GPU holds its frame rate. Off: always the full resolution.
  bool adaptiveResolution = false;
  // Stop after this many simulation frames (0: until the player closes the game).
  int64_t maxFrames = 0;
  // When the app was launched. Given, the frame loop writes "First frame shown
  // N ms after launch" to the log once the first frame is on screen.
  std::optional<std::chrono::steady_clock::time_point> launched;

  std::string screenshot;                      // the last drawn frame, as PNG, at the end of the run
  std::vector<FrameScreenshot> screenshotsAt;  // chosen frames, as PNG

  // Called once the surface exists and the screen size is in place, before
  // the first frame: the app loads its first scene here, so the scene's start
  // steps see the real screen. (The desktop opens the sound device and the
  // haptics after the first frame.) Returning false ends the run
  // with status 1. May be empty (the world already holds its scene).
  std::function<bool(World&)> startScene;
  // Called before every simulation step (autoplay, input scripts). May be empty.
  std::function<void(World&)> beforeStep;
  // Called after every step; returning true ends the run. May be empty.
  std::function<bool(World&)> finished;
  // Called after every drawn frame; a non-empty path saves that frame there as
  // PNG (screenshots of moments known only by the game's state: the tutorial
  // up, the next level's menu, the finish screen). May be empty.
  std::function<std::string(World&)> screenshotNow;
};

}  // namespace gs
