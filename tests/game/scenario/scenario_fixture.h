#pragma once
// Runs the real game scene through the headless runner, in process, from a
// fresh data folder, and reads back its state dump.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/headless_runner.h"
#include "support/temp_dir.h"

namespace gs::test {

struct Run {
  HeadlessResult result;
  nlohmann::json dump;
  std::string summary;
};

inline Run RunGame(std::vector<std::string> args, const std::string& dataDir) {
  args.insert(args.begin(), {"--headless", "--data-dir", dataDir});
  const std::string dumpPath = dataDir + "/dump.json";
  args.push_back("--dump-state");
  args.push_back(dumpPath);
  ParseResult parsed = ParseRunnerOptions(args);
  EXPECT_EQ(parsed.error, "");
  std::ostringstream out, err;
  Run run;
  run.result = RunHeadless(parsed.options, out, err);
  run.summary = out.str();
  std::ifstream in(dumpPath);
  if (in) run.dump = nlohmann::json::parse(in);
  return run;
}

inline std::string WriteScript(const std::string& dir, const std::string& name, const std::string& text) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// The chain's invariants: names equal indices, and the colour statistics
// count exactly the jewels standing in the chain.
inline void ExpectChainInvariants(const nlohmann::json& dump) {
  const auto& chain = dump["chain"];
  std::vector<int> counts(dump["colorStatistics"].size(), 0);
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i]["name"], std::to_string(i)) << "chain entry " << i;
    const int colour = chain[i]["colour"];
    if (colour >= 0) {
      ASSERT_LT(static_cast<size_t>(colour), counts.size());
      ++counts[static_cast<size_t>(colour)];
    }
  }
  EXPECT_EQ(nlohmann::json(counts), dump["colorStatistics"]);
}

}  // namespace gs::test
