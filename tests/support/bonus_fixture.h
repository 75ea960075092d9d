#pragma once
// The level scene with the column's turn stopped, so that objects stay where
// a test puts them, and helpers for what bonus tests read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/laser_script.h"
#include "game/scene/bonus_templates.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "support/level_fixture.h"

namespace gs::test {

class BonusFixture : public LevelFixture {
 protected:
  void LoadBonusLevel(int level = 10, int music = 0) {
    Load(level, music);
    control->rotationColumnAnimator->SetEnabled(false);
  }

  void StepSeconds(float s) { world.StepFrames(static_cast<int>(s * 60.f + 0.5f)); }

  // Alternating colours 0 1 0 1 ...: no run anywhere.
  static std::vector<int> Alternating(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i % 2);
    return v;
  }

  int CompleteEvents() {
    int n = 0;
    for (const AnalyticsEvent& e : world.System<Analytics>().Sent())
      if (e.status == ProgressionStatus::Complete) ++n;
    return n;
  }
  int Money() { return world.System<Prefs>().GetInt("Money"); }
  float Alpha(const ObjectRef& pointer) { return pointer->GetComponent<SpriteRenderer>()->color.a; }
};

}  // namespace gs::test
