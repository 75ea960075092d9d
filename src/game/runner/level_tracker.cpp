/*
 * Turns the running play stats into one summary per scene. AfterFrame compares the world's scene
 * count with the one Begin stored: while they match it copies the stats, and when they differ it
 * closes the old scene from that copy and begins the next. End closes the current scene from the
 * live stats instead.
 */
#include "game/runner/level_tracker.h"

#include <nlohmann/json.hpp>

#include "game/progress/pref_keys.h"
#include "game/rules/tags.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"

namespace gs {

std::string LevelSummary::ToJson() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["result"] = result;
  j["frames"] = frames;
  j["throws"] = throws;
  j["runsRemoved"] = runsRemoved;
  j["coins"] = coins;
  j["seed"] = seed;
  j["bonuses"] = bonuses;
  j["lostTo"] = lostTo.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(lostTo);
  return j.dump();
}

LevelTracker::LevelTracker(World& world, uint32_t seed) : world_(world), seed_(seed) { Begin(); }

void LevelTracker::AfterFrame() {
  sceneChanged_ = world_.ScenesLoaded() != scenes_;
  if (sceneChanged_) {
    // The new scene has reset the stats: the old level's are those of the
    // frame before.
    Close(lastStats_);
    Begin();
  } else {
    lastStats_ = world_.System<PlayStats>();
  }
  // Runs after Begin's reset too, so the frame that loaded a scene counts as its frame 1.
  ++frames_;
}

bool LevelTracker::LevelEnded() const {
  const PlayStats& s = world_.System<PlayStats>();
  return s.finished || s.gameOver;
}

int LevelTracker::Wins() const { return wins_ + (world_.System<PlayStats>().finished ? 1 : 0); }

void LevelTracker::End() { Close(world_.System<PlayStats>()); }

void LevelTracker::DropUnplayedLast() {
  // A lone summary stays even when unplayed, so the list is not emptied here.
  if (levels_.size() > 1 && levels_.back().result == "running" && levels_.back().throws == 0) levels_.pop_back();
}

void LevelTracker::Begin() {
  scenes_ = world_.ScenesLoaded();
  frames_ = 0;
  money_ = world_.System<Prefs>().GetInt(pref_keys::kMoney);
  lastStats_ = world_.System<PlayStats>();
}

void LevelTracker::Close(const PlayStats& s) {
  LevelSummary l;
  l.level = s.level;
  // Finished is tested first: a level with both flags set counts as won, and lostTo stays empty.
  l.result = s.finished ? "won" : s.gameOver ? "lost" : "running";
  l.frames = frames_;
  l.throws = s.throws;
  l.runsRemoved = s.runsRemoved;
  // The change in the balance since Begin: 120 then and 150 now gives 30, and spending can make it
  // negative.
  l.coins = world_.System<Prefs>().GetInt(pref_keys::kMoney) - money_;
  l.seed = seed_;
  l.bonuses = s.bonusesTaken;
  if (s.gameOver && !s.finished) l.lostTo = s.lostTo == tags::kRing ? "ring" : s.lostTo == tags::kBall ? "jewel" : "";
  wins_ += s.finished;
  levels_.push_back(l);
}

}  // namespace gs
