/*
 * Hands out empty named clips and later fills the same objects in place, so everyone already
 * holding a pointer from Get sees the samples arrive.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>

namespace gs {

AudioClipRef SoundBank::Get(const std::string& name, Recipe recipe) {
  auto [it, added] = clips_.try_emplace(name);
  if (added) {
    it->second.clip = std::make_shared<AudioClip>();
    it->second.clip->name = name;
    it->second.recipe = std::move(recipe);
    unmade_.push_back(name);
  }
  return it->second.clip;
}

void SoundBank::Make(const AudioClip& clip) {
  const auto it = clips_.find(clip.name);
  // The address check turns away a clip from elsewhere that merely shares a name.
  if (it != clips_.end() && it->second.clip.get() == &clip && it->second.recipe) MakeEntry(it->second);
}

int SoundBank::MakeSome(int count) {
  int made = 0;
  while (made < count && !unmade_.empty()) {
    MakeEntry(clips_.at(unmade_.front()));
    ++made;
  }
  return made;
}

void SoundBank::MakeEntry(Entry& e) {
  // Taking the recipe out first means it runs at most once; if it returns null, the clip stays
  // without samples.
  const Recipe recipe = std::move(e.recipe);
  e.recipe = nullptr;
  std::erase(unmade_, e.clip->name);
  if (const AudioClipRef made = recipe ? recipe(e.clip->name) : nullptr) {
    e.clip->sampleRate = made->sampleRate;
    e.clip->samples = made->samples;
  }
}

}  // namespace gs
