#pragma once
// What the app asks of the desktop window. The game's own command line is
// parsed by the app; this is the part the window, the loop and the screenshots
// need, in platform terms (widget names, frame numbers, callbacks).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gs {

class World;

struct DesktopScreenshot {
  int64_t frame = 0;  // saved right after the frame with FrameCount() == frame is drawn
  std::string path;
};

struct DesktopOptions {
  std::string title = "Gemspire";
  int windowWidth = 540;  // window points; the drawable may be larger on high-DPI screens
  int windowHeight = 960;
  bool fullscreen = false;
  // SDL's offscreen driver (no display at all). Chosen by itself when neither
  // DISPLAY nor WAYLAND_DISPLAY is set.
  bool offscreen = false;
  // Step the simulation exactly once per drawn frame, as fast as the renderer
  // goes, instead of following the wall clock. Runs without a person watching
  // (offscreen, --autoplay, --input) use it so frame numbers are exact.
  bool oneStepPerFrame = false;
  // Stop after this many simulation frames (0: until the window is closed).
  int64_t maxFrames = 0;

  std::string screenshot;                        // the last drawn frame, as PNG, at the end of the run
  std::vector<DesktopScreenshot> screenshotsAt;  // chosen frames, as PNG

  // Escape presses the first of these widgets that a tap at its centre would
  // press right now; when none would, Escape does nothing. Resume comes first:
  // the pause button stays shown beside the pause menu, so while paused it
  // would otherwise be pressed again instead.
  std::vector<std::string> escapeControls{"resumeButton", "pauseButton"};
  // Losing window focus after having had it presses this widget when it is
  // pressable, as a phone game pauses when the player leaves it.
  std::string focusPauseControl = "pauseButton";
  bool pauseOnFocusLoss = true;  // off for --autoplay and --input runs

  bool sound = true;  // open the sound device (OpenAL); off: silent
  bool vsync = true;  // ask for vsync; a frame cap stands in where the display refuses

  // Called once the window exists and the screen size, sound and haptics are
  // in place, before the first frame: the app loads its first scene here, so
  // the scene's start steps see the real screen. Returning false ends the run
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
