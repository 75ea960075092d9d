// The animators the scene marks cosmetic are skipped where nothing is drawn,
// so they must not move anything the game tests: no volume may sit on or
// under an object they animate, and they may not switch children on and off
// (that would switch volumes and components too).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/spawn/spawn_script.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

GameObject* Resolve(GameObject& from, const std::string& path) {
  GameObject* at = &from;
  for (size_t begin = 0; at && begin < path.size();) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) at = at->FindChild(path.substr(begin, end - begin));
    begin = end + 1;
  }
  return at;
}

class CosmeticAnimationTest : public test::GameSceneFixture {};

TEST_F(CosmeticAnimationTest, MovesNoVolumeAndSwitchesNoChild) {
  Load({{"Level", 30}});  // bonuses and rings in the helix
  const SpawnScript& spawn = *SpawnScript::Instance;
  std::vector<GameObject*> roots(world.Roots().begin(), world.Roots().end());
  for (const ObjectRef& t :
       {spawn.columnPrefab, spawn.jewelPrefab, spawn.thrownJewelPrefab, spawn.destroyerPrefab, spawn.transparentPrefab,
        spawn.ringPrefab, spawn.fireballPrefab, spawn.chestPrefab, spawn.flyingKeyPrefab})
    if (t) roots.push_back(t.get());
  for (const ObjectRef& t : spawn.bonusesPrefabs)
    if (t) roots.push_back(t.get());

  int cosmetic = 0;
  for (GameObject* root : roots) {
    std::vector<Animator*> animators;
    root->GetComponentsInChildren(animators, /*includeInactive=*/true);
    for (const Animator* anim : animators) {
      if (!anim->cosmetic) continue;
      ++cosmetic;
      const std::string where = root->name + ", animator on " + anim->gameObject().name;
      for (const AnimatorState& state : anim->states)
        for (const AnimCurve& curve : state.clip.curves) {
          EXPECT_NE(curve.channel, AnimChannel::ActiveChild) << where;
          GameObject* target = Resolve(anim->gameObject(), curve.path);
          ASSERT_NE(target, nullptr) << where << ", path " << curve.path;
          std::vector<Collider*> volumes;
          target->GetComponentsInChildren(volumes, /*includeInactive=*/true);
          EXPECT_TRUE(volumes.empty()) << where << " moves " << target->name << ", which carries a volume";
        }
    }
  }
  EXPECT_GT(cosmetic, 0) << "the scene marks its looks";
}

}  // namespace
}  // namespace gs
