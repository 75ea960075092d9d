#include "game/runner/balance_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/level/difficulty_curve.h"

namespace gs {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kRunsHeader = "level,skill,seed,result,lost_to,throws,frames,coins,bonuses";
constexpr const char* kBalanceHeader =
    "level,skill,runs,clear_rate,lost_to_ring,lost_to_jewel,unfinished,throws_median,throws_p90,seconds_median,"
    "seconds_p90,coins,bonuses,jewels,colours,bonus_kinds,bonus_chance,rings,speed";

template <class T>
bool Number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

int SkillIndex(const BalanceSetup& setup, Skill skill) {
  return static_cast<int>(std::find(setup.skills.begin(), setup.skills.end(), skill) - setup.skills.begin());
}

std::string RunName(const RunRecord& r) {
  return "level " + std::to_string(r.level) + ", seed " + std::to_string(r.seed) + ", " + SkillName(r.skill);
}

// Values rounded once, so the CSV and the JSON say the same.
double Rounded(double v, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(v * scale) / scale;
}

std::string Fixed(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, Rounded(v, decimals));
  return buffer;
}

// Nearest rank: the value at rank ceil(pct / 100 * n) of the sorted values.
template <class T>
T Percentile(const std::vector<T>& sorted, int pct) {
  const size_t n = sorted.size();
  const size_t rank = (static_cast<size_t>(pct) * n + 99) / 100;
  return sorted[rank == 0 ? 0 : rank - 1];
}

struct Row {
  int level = 0;
  Skill skill = Skill::kExpert;
  int runs = 0;
  double clearRate = 0, lostToRing = 0, lostToJewel = 0, unfinished = 0;
  int throwsMedian = 0, throwsP90 = 0;
  double secondsMedian = 0, secondsP90 = 0;
  double coins = 0, bonuses = 0;
  LevelParams params;
};

// The rows of sorted runs: one per (level, skill), each from its runs alone.
std::vector<Row> RowsOf(const std::vector<RunRecord>& runs) {
  std::vector<Row> rows;
  std::vector<int> throws;
  std::vector<int64_t> frames;
  for (size_t i = 0; i < runs.size();) {
    size_t end = i;
    while (end < runs.size() && runs[end].level == runs[i].level && runs[end].skill == runs[i].skill) ++end;
    Row row;
    row.level = runs[i].level;
    row.skill = runs[i].skill;
    row.runs = static_cast<int>(end - i);
    int won = 0, ring = 0, jewel = 0, open = 0, coins = 0, bonuses = 0;
    throws.clear();
    frames.clear();
    for (size_t j = i; j < end; ++j) {
      const RunRecord& r = runs[j];
      won += r.result == "won";
      open += r.result == "unfinished";
      ring += r.lostTo == "ring";
      jewel += r.lostTo == "jewel";
      coins += r.coins;
      bonuses += r.bonuses;
      throws.push_back(r.throws);
      frames.push_back(r.frames);
    }
    std::sort(throws.begin(), throws.end());
    std::sort(frames.begin(), frames.end());
    const double n = row.runs;
    row.clearRate = Rounded(won / n, 3);
    row.lostToRing = Rounded(ring / n, 3);
    row.lostToJewel = Rounded(jewel / n, 3);
    row.unfinished = Rounded(open / n, 3);
    row.throwsMedian = Percentile(throws, 50);
    row.throwsP90 = Percentile(throws, 90);
    row.secondsMedian = Rounded(static_cast<double>(Percentile(frames, 50)) / 60.0, 2);
    row.secondsP90 = Rounded(static_cast<double>(Percentile(frames, 90)) / 60.0, 2);
    row.coins = Rounded(coins / n, 2);
    row.bonuses = Rounded(bonuses / n, 2);
    row.params = ComputeLevelParams(row.level);
    rows.push_back(row);
    i = end;
  }
  return rows;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

std::string ShardText(Shard s) { return std::to_string(s.index) + "/" + std::to_string(s.count); }

bool ParseShardText(const std::string& s, Shard& out) {
  const size_t slash = s.find('/');
  return slash != std::string::npos && Number(std::string_view(s).substr(0, slash), out.index) &&
         Number(std::string_view(s).substr(slash + 1), out.count) && out.count >= 1 && out.index >= 1 &&
         out.index <= out.count;
}

// The setup and slice a balance.json says it covers.
bool ParseSetup(const std::string& text, BalanceSetup& setup, Shard& shard) {
  const Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  try {
    setup.firstLevel = j.at("levels").at(0).get<int>();
    setup.lastLevel = j.at("levels").at(1).get<int>();
    setup.firstSeed = j.at("seeds").at(0).get<uint32_t>();
    setup.seeds = j.at("seeds").at(1).get<int>();
    setup.frames = j.at("framesPerRun").get<int64_t>();
    setup.skills.clear();
    for (const Json& s : j.at("skills")) {
      const std::optional<Skill> skill = ParseSkill(s.get<std::string>());
      if (!skill) return false;
      setup.skills.push_back(*skill);
    }
    if (!ParseShardText(j.at("shard").get<std::string>(), shard)) return false;
  } catch (const Json::exception&) {
    return false;
  }
  return setup.firstLevel >= 1 && setup.lastLevel >= setup.firstLevel && setup.seeds >= 1 && !setup.skills.empty() &&
         setup.frames >= 1;
}

}  // namespace

std::string DescribeSetup(const BalanceSetup& s) {
  return "levels " + std::to_string(s.firstLevel) + "-" + std::to_string(s.lastLevel) + ", seeds " +
         std::to_string(s.firstSeed) + "-" + std::to_string(uint64_t{s.firstSeed} + uint64_t(s.seeds) - 1) + ", " +
         SkillList(s.skills) + ", " + std::to_string(s.frames) + " frames a run";
}

std::string FormatRunRow(const RunRecord& r) {
  return std::to_string(r.level) + "," + SkillName(r.skill) + "," + std::to_string(r.seed) + "," + r.result + "," +
         r.lostTo + "," + std::to_string(r.throws) + "," + std::to_string(r.frames) + "," + std::to_string(r.coins) +
         "," + std::to_string(r.bonuses);
}

bool ParseRunRow(const std::string& line, RunRecord& out) {
  std::vector<std::string_view> f;
  std::string_view rest(line);
  for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
    f.push_back(rest.substr(0, comma));
  f.push_back(rest);
  if (f.size() != 9) return false;
  RunRecord r;
  const std::optional<Skill> skill = ParseSkill(f[1]);
  if (!skill || !Number(f[0], r.level) || !Number(f[2], r.seed) || !Number(f[5], r.throws) || !Number(f[6], r.frames) ||
      !Number(f[7], r.coins) || !Number(f[8], r.bonuses))
    return false;
  r.skill = *skill;
  r.result = f[3];
  r.lostTo = f[4];
  if (r.result != "won" && r.result != "lost" && r.result != "unfinished") return false;
  if (!r.lostTo.empty() && (r.result != "lost" || (r.lostTo != "jewel" && r.lostTo != "ring"))) return false;
  out = r;
  return true;
}

void SortRuns(const BalanceSetup& setup, std::vector<RunRecord>& runs) {
  std::sort(runs.begin(), runs.end(), [&](const RunRecord& a, const RunRecord& b) {
    if (a.level != b.level) return a.level < b.level;
    const int sa = SkillIndex(setup, a.skill), sb = SkillIndex(setup, b.skill);
    if (sa != sb) return sa < sb;
    return a.seed < b.seed;
  });
}

std::string CheckRuns(const BalanceSetup& setup, Shard shard, const std::vector<RunRecord>& runs) {
  for (const RunRecord& r : runs) {
    const bool inRange = r.level >= setup.firstLevel && r.level <= setup.lastLevel && r.seed >= setup.firstSeed &&
                         int64_t{r.seed - setup.firstSeed} < setup.seeds &&
                         SkillIndex(setup, r.skill) < static_cast<int>(setup.skills.size());
    if (!inRange || !setup.InShard(r.level, r.seed, shard))
      return RunName(r) + " is not a run of " + DescribeSetup(setup) + ", slice " + ShardText(shard);
  }
  // Walk the slice's runs in the report's order beside the sorted records.
  size_t i = 0;
  int64_t missing = 0;
  std::string firstMissing;
  RunRecord want;
  for (int level = setup.firstLevel; level <= setup.lastLevel; ++level)
    for (Skill skill : setup.skills)
      for (int s = 0; s < setup.seeds; ++s) {
        want.level = level;
        want.skill = skill;
        want.seed = setup.firstSeed + static_cast<uint32_t>(s);
        if (!setup.InShard(level, want.seed, shard)) continue;
        const auto same = [&](const RunRecord& r) {
          return r.level == want.level && r.skill == want.skill && r.seed == want.seed;
        };
        if (i < runs.size() && same(runs[i])) {
          ++i;
          if (i < runs.size() && same(runs[i])) return RunName(want) + " is there twice";
        } else if (missing++ == 0) {
          firstMissing = RunName(want);
        }
      }
  if (missing > 0)
    return firstMissing + " is missing" +
           (missing > 1 ? " (and " + std::to_string(missing - 1) + " more run" + (missing > 2 ? "s" : "") + ")" : "");
  return {};
}

std::string RunsCsv(const BalanceReport& report) {
  std::string s = std::string(kRunsHeader) + "\n";
  for (const RunRecord& r : report.runs) s += FormatRunRow(r) + "\n";
  return s;
}

std::string BalanceCsv(const BalanceReport& report) {
  std::string s = std::string(kBalanceHeader) + "\n";
  for (const Row& r : RowsOf(report.runs)) {
    const LevelParams& p = r.params;
    s += std::to_string(r.level) + "," + SkillName(r.skill) + "," + std::to_string(r.runs) + "," +
         Fixed(r.clearRate, 3) + "," + Fixed(r.lostToRing, 3) + "," + Fixed(r.lostToJewel, 3) + "," +
         Fixed(r.unfinished, 3) + "," + std::to_string(r.throwsMedian) + "," + std::to_string(r.throwsP90) + "," +
         Fixed(r.secondsMedian, 2) + "," + Fixed(r.secondsP90, 2) + "," + Fixed(r.coins, 2) + "," +
         Fixed(r.bonuses, 2) + "," + std::to_string(p.countOfBalls) + "," + std::to_string(p.countOfColors) + "," +
         std::to_string(p.countOfBonuses) + "," + Fixed(p.bonusChance, 5) + "," + std::to_string(p.countOfRings) + "," +
         Fixed(p.speed, 6) + "\n";
  }
  return s;
}

std::string BalanceJson(const BalanceReport& report) {
  const BalanceSetup& s = report.setup;
  Json j;
  j["levels"] = {s.firstLevel, s.lastLevel};
  j["seeds"] = {s.firstSeed, s.seeds};
  Json skills = Json::array();
  for (Skill k : s.skills) skills.push_back(SkillName(k));
  j["skills"] = skills;
  j["framesPerRun"] = s.frames;
  j["shard"] = ShardText(report.shard);
  j["runs"] = report.runs.size();
  Json rows = Json::array();
  for (const Row& r : RowsOf(report.runs)) {
    Json row;
    row["level"] = r.level;
    row["skill"] = SkillName(r.skill);
    row["runs"] = r.runs;
    row["clearRate"] = r.clearRate;
    row["lostToRing"] = r.lostToRing;
    row["lostToJewel"] = r.lostToJewel;
    row["unfinished"] = r.unfinished;
    row["throwsMedian"] = r.throwsMedian;
    row["throwsP90"] = r.throwsP90;
    row["secondsMedian"] = r.secondsMedian;
    row["secondsP90"] = r.secondsP90;
    row["coins"] = r.coins;
    row["bonuses"] = r.bonuses;
    row["jewels"] = r.params.countOfBalls;
    row["colours"] = r.params.countOfColors;
    row["bonusKinds"] = r.params.countOfBonuses;
    row["bonusChance"] = Rounded(r.params.bonusChance, 5);
    row["rings"] = r.params.countOfRings;
    row["speed"] = Rounded(r.params.speed, 6);
    rows.push_back(row);
  }
  j["rows"] = rows;
  return j.dump(1) + "\n";
}

std::string WriteReport(const std::string& dir, const BalanceReport& report) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, text] : {std::pair{"runs.csv", RunsCsv(report)}, std::pair{"balance.csv", BalanceCsv(report)},
                                   std::pair{"balance.json", BalanceJson(report)}}) {
    const std::string path = dir + "/" + name;
    if (!WriteFile(path, text)) return path + ": cannot write the report";
  }
  return {};
}

std::string ReadReport(const std::string& dir, BalanceReport& out) {
  out = BalanceReport();
  std::string json, runs;
  if (!ReadFile(dir + "/balance.json", json) || !ReadFile(dir + "/runs.csv", runs))
    return dir + " holds no balancing report (balance.json and runs.csv)";
  if (!ParseSetup(json, out.setup, out.shard)) return dir + "/balance.json: not a balancing report";
  std::istringstream lines(runs);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (number == 1) {
      if (line != kRunsHeader) return dir + "/runs.csv:1: not the header of a report's runs";
      continue;
    }
    RunRecord r;
    if (!ParseRunRow(line, r)) return dir + "/runs.csv:" + std::to_string(number) + ": not a run's row";
    out.runs.push_back(r);
  }
  SortRuns(out.setup, out.runs);
  if (std::string e = CheckRuns(out.setup, out.shard, out.runs); !e.empty()) return dir + ": " + e;
  return {};
}

std::string MergeReports(const std::vector<BalanceReport>& parts, const std::vector<std::string>& dirs,
                         BalanceReport& out) {
  out = BalanceReport();
  if (parts.empty()) return "no reports to merge";
  out.setup = parts[0].setup;
  for (size_t i = 1; i < parts.size(); ++i)
    if (!(parts[i].setup == out.setup))
      return dirs[i] + " covers " + DescribeSetup(parts[i].setup) + ", but " + dirs[0] + " covers " +
             DescribeSetup(out.setup);
  for (const BalanceReport& p : parts) out.runs.insert(out.runs.end(), p.runs.begin(), p.runs.end());
  SortRuns(out.setup, out.runs);
  if (std::string e = CheckRuns(out.setup, out.shard, out.runs); !e.empty()) return "the reports do not make one: " + e;
  return {};
}

}  // namespace gs
