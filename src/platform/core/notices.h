#pragma once
// What the player must know, told where the player looks: one short line on
// the screen, in the game's own interface (so the window and the page show
// it alike), on the page's notice line in the browser, and the same words on
// standard error and in the log for whoever runs the game from a terminal.
// Anyone with the world posts here; nobody else writes player-facing lines.
//
//   Notices& notices = world.System<Notices>();
//   notices.Post("Your saved game was damaged; it is kept aside", path);  // shown for kShownSeconds
//   notices.Hold("save", "Progress cannot be saved: the disk is full");   // shown until cleared
//   notices.Clear("save");                                                // the condition has ended
//
// `text` is what the screen shows: a short sentence that a phone's width
// holds in a line or two, no paths. `detail` (optional) is for the terminal
// only: standard error gets "text (detail)", the screen "text".
//
// The screen shows one notice at a time: the newest that is still live. A
// posted notice lives kShownSeconds of game time; a held one until Clear()
// with its key, and holding a key again replaces its text (a condition whose
// reason changed) without saying it twice on standard error. When the
// newest ends, the one before it shows again if it still lives. A notice's
// time runs in game frames, so a replay shows the same lines at the same
// frames, and a headless run never waits on one.
//
// The interface draws Current(); a backend that has a line of its own (the
// page) follows it with SetListener(). Standard error is reached through the
// echo, by default the world's Log::Show; a front end that owns its error
// stream (the session driver) sets its own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace gs {

class Notices : public WorldSystem {
 public:
  static constexpr float kShownSeconds = 8.f;
  // Posted notices kept at most: a flood of them (a save failing every
  // frame would be held, not posted) never grows without bound.
  static constexpr size_t kMaxKept = 16;

  explicit Notices(World& world);

  void Post(std::string_view text, std::string_view detail = {});
  void Hold(std::string_view key, std::string_view text, std::string_view detail = {});
  void Clear(std::string_view key);
  bool Holding(std::string_view key) const;

  // The line to show now, or empty.
  const std::string& Current() const;
  // Changes whenever Current() does, so a drawer can skip frames that
  // changed nothing.
  uint64_t Version() const { return version_; }
  // Every notice said this run, oldest first (the last kMaxKept posted and
  // every held one still live): for tests and the state dump.
  std::vector<std::string> Live() const;

  // Called with the new line whenever Current() changes (empty: nothing to
  // show any more).
  void SetListener(std::function<void(const std::string&)> listener);
  // Where "text (detail)" goes as a notice is first said.
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

  void OnFrameEnd(World&) override;

 private:
  struct Entry {
    std::string key;  // empty for a posted notice
    std::string text;
    int64_t untilTick;  // last tick it shows; -1 while held
  };

  void Say(std::string_view text, std::string_view detail);
  void Changed();

  World& world_;
  std::vector<Entry> entries_;  // oldest first
  std::string shown_;
  uint64_t version_ = 0;
  std::function<void(const std::string&)> listener_;
  std::function<void(const std::string&)> echo_;
};

}  // namespace gs
