#pragma once
// A sound: mono float samples in -1..1 at a sample rate. Made by the
// synthesiser, once the first frame is on screen (sound_bank.h).
#include <memory>
#include <string>
#include <vector>

namespace gs {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  float Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f;
  }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace gs
