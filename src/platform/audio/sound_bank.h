#pragma once
// The world's sounds by name, made when they are first needed rather than
// before the first frame. A scene asks for its clips with the recipe that
// makes them; it gets at once a clip with the name and no samples, which the
// bank fills in later:
//
//   AudioClipRef whoosh = world.System<SoundBank>().Get("throw0", [](std::string name) {
//     return sound_presets::Whoosh(std::move(name), 0);
//   });
//
// A shown front end's frame loop makes a few each frame after the first
// (MakeSome), and the mixer makes one at once when a backend that plays
// samples is handed it first (Make). Nothing else ever makes them: the
// headless recorder needs only names, so a headless run synthesises nothing.
// A recipe gives the same samples whenever it runs (the synthesiser's noise has
// its own seed), so when a clip is made changes nothing that is heard or
// recorded. Clips live as long as the world: every scene load gets the same.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"

namespace gs {

class SoundBank : public WorldSystem {
 public:
  using Recipe = std::function<AudioClipRef(std::string name)>;

  explicit SoundBank(World&) {}

  // The clip named `name`, made by `recipe` when it is needed; the recipe of
  // the first ask for a name is the one kept.
  AudioClipRef Get(const std::string& name, Recipe recipe);

  // Makes `clip` now if it is one of the bank's not made yet; else nothing.
  void Make(const AudioClip& clip);
  // Makes up to `count` clips not made yet, oldest ask first; the number made.
  int MakeSome(int count);
  // Clips asked for and not made yet.
  size_t Unmade() const { return unmade_.size(); }

 private:
  struct Entry {
    std::shared_ptr<AudioClip> clip;
    Recipe recipe;  // empty once made
  };
  void MakeEntry(Entry& e);

  std::unordered_map<std::string, Entry> clips_;
  std::vector<std::string> unmade_;  // in the order asked for
};

}  // namespace gs
