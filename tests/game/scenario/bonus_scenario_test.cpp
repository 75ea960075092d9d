// Winning, coins, rings and bonuses through the headless runner, each from a
// fresh data folder, as a player meets them.
#include <fstream>

#include "scenario_fixture.h"

namespace gs {
namespace {

using test::RunGame;

// Parses one JSON value per line and skips blank lines. A file that can't be opened gives an empty
// list, so a missing file shows up in the caller's counts, while a malformed line throws from
// parse and fails the test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Each needle adds at most one per line, however often it occurs there, but a line holding two
// different needles counts twice. A missing log counts as 0.
size_t CountInLog(const std::string& dir, const std::vector<std::string>& needles) {
  std::ifstream in(dir + "/gemspire.log");
  size_t n = 0;
  for (std::string line; std::getline(in, line);)
    for (const auto& s : needles) n += line.find(s) != std::string::npos;
  return n;
}

TEST(BonusScenario, AutoplayWinsLevelsOneToFiveAndEveryCoinComesFromAChestOrAKey) {
  test::TempDir dir;
  test::Run run = RunGame({"--skip-tutorial", "--seed", "3", "--autoplay", "--levels", "5"}, dir.Path());
  int coins = 0, won = 0;
  for (const auto& l : run.result.levels) {
    coins += l.coins;
    if (l.result == "won") {
      ++won;
      EXPECT_GE(l.coins, 1) << "an opened chest pays a coin, level " << l.level;
      EXPECT_LE(l.coins, 2) << "the chest and at most one key, level " << l.level;
    } else {
      EXPECT_LE(l.coins, 1) << "a lost level can only have paid for a key, level " << l.level;
    }
  }
  EXPECT_EQ(won, 5);
  // Level starts at 1 in the fresh folder and a loss doesn't advance it, so five wins leave it at
  // 6.
  EXPECT_EQ(run.dump["prefs"]["Level"], 6);
  // Coins from lost levels are in the sum too, since a key's coin is kept even when the level is
  // lost.
  EXPECT_EQ(run.dump["prefs"]["Money"], coins);

  // One start per level played and one completion per level won, labelled
  // with the level's number.
  const auto events = ReadLines(dir.Path() + "/analytics.jsonl");
  int starts = 0, completes = 0;
  for (const auto& e : events) {
    const std::string status = e["status"];
    starts += status == "start";
    completes += status == "complete";
  }
  EXPECT_EQ(starts, static_cast<int>(run.result.levels.size()));
  EXPECT_EQ(completes, 5);
  // Completions must come in the order 1 to 5; next moves on only at a completion, so extra starts
  // from lost tries don't upset it.
  int next = 1;
  for (const auto& e : events) {
    if (e["status"] == "complete") {
      EXPECT_EQ(e["label"], std::to_string(next++));
    }
  }
}

TEST(BonusScenario, FromLevelEightARingDropsBelowARemovedRun) {
  test::TempDir dir;
  test::Run run = RunGame({"--skip-tutorial", "--level", "8", "--seed", "3", "--autoplay", "--until-end"}, dir.Path());
  // Without at least one ring the loop below would pass having checked nothing.
  ASSERT_GE(run.dump["params"]["countOfRings"].get<int>(), 1);
  ASSERT_EQ(run.dump["result"], "won");
  for (const auto& ring : run.dump["rings"]) {
    EXPECT_EQ(ring["active"], false);
    EXPECT_LT(ring["y"].get<float>(), -5.f) << "a dropped ring sinks below the helix";
  }
}

TEST(BonusScenario, FromLevelFourBonusesArePickedUp) {
  // Which pickups a game meets depends on the seed; over a few games some are.
  size_t pickups = 0;
  for (const char* level : {"4", "6"}) {
    test::TempDir dir;
    test::Run run =
        RunGame({"--skip-tutorial", "--level", level, "--seed", "1", "--autoplay", "--until-end"}, dir.Path());
    EXPECT_GE(run.dump["params"]["countOfBonuses"].get<int>(), 1);
    // These are matched byte for byte against the game's log messages; the Russian ones mean
    // "turning on laser mode" and "spawning a transparent one". Rewording a message in the game
    // means changing it here as well.
    pickups += CountInLog(dir.Path(), {"Включаем режим лазера", "TRIGGER PAUSE", "Спавн прозрачного"});
  }
  EXPECT_GE(pickups, 1u);
}

}  // namespace
}  // namespace gs
