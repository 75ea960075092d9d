/*
 * Writes and reads the balancing report's text formats, and checks that a set of runs is exactly
 * the set its setup asks for. On the way out, WriteReport turns the runs into runs.csv, one row
 * per run, and into balance.csv and balance.json, whose figures per level and skill come from
 * RowsOf. On the way in, ReadReport matches the heads of runs.csv and balance.json, then sorts and
 * checks the runs; MergeReports joins several such reports and checks the whole again. Runs must
 * be in SortRuns order before CheckRuns or RowsOf sees them.
 */
#include "game/runner/balance_report.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "game/level/difficulty_curve.h"

namespace gs {

namespace {

using Json = nlohmann::ordered_json;

// FormatRunRow writes and ParseRunRow reads the fields in this order, and ReadReport compares the
// second line of runs.csv with this text, so a change to one means a change to all.
constexpr const char* kRunsColumns = "level,skill,seed,result,lost_to,throws,frames,coins,bonuses";
constexpr const char* kRunsTitle = "# gemspire balancing runs:";
constexpr const char* kBalanceHeader =
    "level,skill,runs,clear_rate,lost_to_ring,lost_to_jewel,unfinished,throws_median,throws_p90,seconds_median,"
    "seconds_p90,coins,bonuses,jewels,colours,bonus_kinds,bonus_chance,rings,speed";

// Succeeds only when the whole view is a number that fits T; limits are left to the caller. out
// may already be changed on failure, as 12x stores 12 before the leftover x is noticed.
template <class T>
bool Number(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Gives the skill's place in the setup's list, or the list's size when it is not there, which is
// how IsRunOf spots a foreign skill.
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
  // Adding 99 before the integer division rounds up: for 10 values the 90th percentile is (900 +
  // 99) / 100 = 9, the ninth value; for 4 values the median is rank 2, the lower of the two middle
  // ones. sorted must not be empty, since even rank 0 reads its first element.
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
  // Each pass takes one stretch of equal level and skill, so unsorted runs would give several rows
  // for one pair. A stretch holds at least the run at i, which keeps the divisions and Percentile
  // below from meeting an empty set.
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
      // Each comparison adds 1 or 0. A lost run with an empty lostTo counts for neither ring nor
      // jewel, so the four rates need not add up to 1.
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
    // Frames become seconds at 60 a second after the percentile is picked: 5430 frames give 90.5.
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

// Writes `text` under a temporary name beside `path`, has it reach the disk,
// and renames it to `path`: a reader finds the old file or the new one whole.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  // fflush moves the bytes from the C library's buffer to the system, and fsync then has the
  // system store them; without the flush, fsync could miss the end of the text. Both come before
  // the rename, so that the final name does not point at text that is not yet stored.
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
#ifndef _WIN32
  ok = ok && ::fsync(::fileno(f)) == 0;
#endif
  // fclose stands first so that the file is closed even after an earlier failure, and its own
  // failure counts too.
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

std::string ShardText(Shard s) { return std::to_string(s.index) + "/" + std::to_string(s.count); }

bool ParseShardText(const std::string& s, Shard& out) {
  const size_t slash = s.find('/');
  return slash != std::string::npos && Number(std::string_view(s).substr(0, slash), out.index) &&
         Number(std::string_view(s).substr(slash + 1), out.count) && out.count >= 1 && out.index >= 1 &&
         out.index <= out.count;
}

// The fingerprints are hexadecimal digits; an unknown build says so in a word.
bool Fingerprint(const std::string& s) {
  // Letters and digits only means no white space, which matters because ParseRunsHeader splits the
  // header line there. The cast keeps isalnum defined for negative char values.
  return !s.empty() && s.size() <= 128 &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The top-level fields of a balance.json that come before its rows, each a
// value or a list of values: a parse that stops at "rows", so that a
// report's head is read without its rows (12 MB for levels 1-10,000).
class HeadReader : public nlohmann::json_sax<Json> {
 public:
  Json head = Json::object();
  bool atRows = false;

  bool null() override { return Value(nullptr); }
  bool boolean(bool v) override { return Value(v); }
  bool number_integer(number_integer_t v) override { return Value(v); }
  bool number_unsigned(number_unsigned_t v) override { return Value(v); }
  bool number_float(number_float_t v, const string_t&) override { return Value(v); }
  bool string(string_t& v) override { return Value(v); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return ++depth_ == 1; }
  bool key(string_t& k) override {
    key_ = k;
    // Returning false makes sax_parse report failure, so atRows is what tells this planned stop
    // from a broken file.
    atRows = k == "rows";
    return !atRows;
  }
  bool end_object() override { return --depth_ >= 0; }
  bool start_array(std::size_t) override {
    if (++depth_ != 2) return false;
    head[key_] = Json::array();
    return true;
  }
  bool end_array() override { return --depth_ >= 1; }
  bool parse_error(std::size_t, const std::string&, const Json::exception&) override { return false; }

 private:
  template <class T>
  bool Value(T&& v) {
    if (depth_ == 1) {
      head[key_] = std::forward<T>(v);
    } else if (depth_ == 2) {
      head[key_].push_back(std::forward<T>(v));
    } else {
      return false;
    }
    return true;
  }
  // 1 inside the top-level object, 2 inside a list directly under it. start_object and start_array
  // refuse any other nesting by returning false, which stops the parse.
  int depth_ = 0;
  std::string key_;
};

// What a balance.json says its report covers and what made it, and how many
// runs it holds; false when it is not a report's.
bool ReadHead(const std::string& path, BalanceReport& head, int64_t& runs) {
  std::ifstream in(path, std::ios::binary);
  HeadReader reader;
  if (!in || (!Json::sax_parse(in, &reader) && !reader.atRows)) return false;
  const Json& j = reader.head;
  BalanceSetup& setup = head.setup;
  Shard& shard = head.shard;
  // at and get throw for a field that is absent or of the wrong type, so one handler covers both.
  // head may be partly filled when the result is false.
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
    head.tuning = j.at("tuning").get<std::string>();
    head.build = j.at("build").get<std::string>();
    runs = j.at("runs").get<int64_t>();
  } catch (const Json::exception&) {
    return false;
  }
  return Fingerprint(head.tuning) && Fingerprint(head.build) && setup.firstLevel >= 1 &&
         setup.lastLevel >= setup.firstLevel && setup.seeds >= 1 && !setup.skills.empty() && setup.frames >= 1;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // For an empty file this sets only the failbit of s, which is not looked at, so the result is an
  // empty string and true.
  s << in.rdbuf();
  out = s.str();
  return true;
}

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

// out is written only after the whole line has passed, so a bad row leaves it as it was. Nothing
// between two commas still counts as a field, which lets lost_to be empty while the row keeps its
// nine.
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

// Skills sort by their place in the setup, not by name, which is the order CheckRuns walks. Two
// records of the same run end up next to each other, and CheckRuns relies on that to find repeats.
void SortRuns(const BalanceSetup& setup, std::vector<RunRecord>& runs) {
  std::sort(runs.begin(), runs.end(), [&](const RunRecord& a, const RunRecord& b) {
    if (a.level != b.level) return a.level < b.level;
    const int sa = SkillIndex(setup, a.skill), sb = SkillIndex(setup, b.skill);
    if (sa != sb) return sa < sb;
    return a.seed < b.seed;
  });
}

std::string CheckRuns(const BalanceSetup& setup, Shard shard, const std::vector<RunRecord>& runs) {
  // With foreign runs refused first, a sorted record that does not match the expected run below
  // can only mean that the expected one is absent.
  for (const RunRecord& r : runs)
    if (!IsRunOf(setup, shard, r))
      return RunName(r) + " is not a run of " + DescribeSetup(setup) + ", slice " + ShardText(shard);
  // Walk the slice's own runs in the report's order beside the sorted
  // records: in each level, the slice's seeds are every N-th from the first
  // whose pair number leaves I - 1.
  size_t i = 0;
  int64_t missing = 0;
  std::string firstMissing;
  RunRecord want;
  for (int level = setup.firstLevel; level <= setup.lastLevel; ++level) {
    const int64_t base = int64_t{level - setup.firstLevel} * setup.seeds;
    // The remainder of a negative number is not positive in C++, so the count is added and the
    // remainder taken again. For slice 2/4 with 10 seeds a level, the first level has base 0 and
    // starts at offset 1 (1, 5, 9). The second has base 10: 1 - 10 = -9 leaves -1, which becomes
    // 3, giving offsets 3 and 7, the pairs 13 and 17.
    const int64_t first = ((shard.index - 1 - base) % shard.count + shard.count) % shard.count;
    for (Skill skill : setup.skills)
      for (int64_t s = first; s < setup.seeds; s += shard.count) {
        want.level = level;
        want.skill = skill;
        want.seed = setup.firstSeed + static_cast<uint32_t>(s);
        const auto same = [&](const RunRecord& r) {
          return r.level == want.level && r.skill == want.skill && r.seed == want.seed;
        };
        // i moves only on a match, so a gap does not put the rest of the walk out of step. The
        // first missing run is named and the others are only counted.
        if (i < runs.size() && same(runs[i])) {
          ++i;
          if (i < runs.size() && same(runs[i])) return RunName(want) + " is there twice";
        } else if (missing++ == 0) {
          firstMissing = RunName(want);
        }
      }
  }
  if (missing > 0)
    return firstMissing + " is missing" +
           (missing > 1 ? " (and " + std::to_string(missing - 1) + " more run" + (missing > 2 ? "s" : "") + ")" : "");
  return {};
}

// The seed is compared with firstSeed before the subtraction, which is unsigned and would wrap to
// a large number for a smaller seed.
bool IsRunOf(const BalanceSetup& setup, Shard shard, const RunRecord& r) {
  return r.level >= setup.firstLevel && r.level <= setup.lastLevel && r.seed >= setup.firstSeed &&
         int64_t{r.seed - setup.firstSeed} < setup.seeds &&
         SkillIndex(setup, r.skill) < static_cast<int>(setup.skills.size()) && setup.InShard(r.level, r.seed, shard);
}

// Gives each run of the setup its own number, with the skills of one pair side by side: for pair 7
// and the second of 3 skills, 7 * 3 + 1 = 22. A skill outside the setup would get the number of
// the next pair's first run, so r has to be a run of the setup.
int64_t RunNumber(const BalanceSetup& setup, const RunRecord& r) {
  return setup.PairNumber(r.level, r.seed) * static_cast<int64_t>(setup.skills.size()) + SkillIndex(setup, r.skill);
}

const char* RunsColumns() { return kRunsColumns; }

// The first line is made of key=value words that ParseRunsHeader reads back, and it wants exactly
// these seven keys. Seeds are written as the first and the last, where balance.json holds the
// first and the count: seeds 5 to 14 are 5-14 here and [5, 10] there.
std::string RunsHeader(const BalanceReport& head) {
  const BalanceSetup& s = head.setup;
  return std::string(kRunsTitle) + " levels=" + std::to_string(s.firstLevel) + "-" + std::to_string(s.lastLevel) +
         " seeds=" + std::to_string(s.firstSeed) + "-" + std::to_string(uint64_t{s.firstSeed} + uint64_t(s.seeds) - 1) +
         " skills=" + SkillList(s.skills) + " frames=" + std::to_string(s.frames) + " slice=" + ShardText(head.shard) +
         " tuning=" + head.tuning + " build=" + head.build + "\n" + kRunsColumns + "\n";
}

bool ParseRunsHeader(const std::string& line, BalanceReport& head) {
  if (line.rfind(kRunsTitle, 0) != 0) return false;
  std::map<std::string, std::string> fields;
  std::istringstream words(line.substr(std::string(kRunsTitle).size()));
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos || !fields.emplace(word.substr(0, eq), word.substr(eq + 1)).second) return false;
  }
  auto range = [&](const char* key, auto& from, auto& to) {
    const std::string& v = fields[key];
    const size_t dash = v.find('-');
    return dash != std::string::npos && Number(std::string_view(v).substr(0, dash), from) &&
           Number(std::string_view(v).substr(dash + 1), to) && to >= from;
  };
  BalanceReport h;
  BalanceSetup& s = h.setup;
  // Seeds are read as 64-bit numbers so that one above 4294967295 is caught before it is narrowed.
  int64_t lastSeed = 0, firstSeed = 0;
  // The size is tested before operator[] can add an absent key as an empty string. Seven fields
  // with an unknown one among them still fail, because the expected key then reads as empty, which
  // the checks here and below refuse.
  if (fields.size() != 7 || !range("levels", s.firstLevel, s.lastLevel) || !range("seeds", firstSeed, lastSeed) ||
      !Number(std::string_view(fields["frames"]), s.frames) || !ParseShardText(fields["slice"], h.shard) ||
      s.firstLevel < 1 || firstSeed < 0 || lastSeed > 0xffffffffll || s.frames < 1)
    return false;
  s.firstSeed = static_cast<uint32_t>(firstSeed);
  s.seeds = static_cast<int>(lastSeed - firstSeed + 1);
  s.skills.clear();
  std::string_view skills = fields["skills"];
  for (size_t comma; !skills.empty();
       skills.remove_prefix(comma == std::string_view::npos ? skills.size() : comma + 1)) {
    comma = skills.find(',');
    const std::optional<Skill> skill = ParseSkill(skills.substr(0, comma));
    if (!skill) return false;
    s.skills.push_back(*skill);
  }
  h.tuning = fields["tuning"];
  h.build = fields["build"];
  if (s.skills.empty() || !Fingerprint(h.tuning) || !Fingerprint(h.build)) return false;
  head = h;
  return true;
}

std::string RunsCsv(const BalanceReport& report) {
  std::string s = RunsHeader(report);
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
  // Json keeps its keys in the order they are added, and HeadReader stops at rows, so each field
  // that ReadHead needs has to be set before rows.
  Json j;
  j["levels"] = {s.firstLevel, s.lastLevel};
  j["seeds"] = {s.firstSeed, s.seeds};
  Json skills = Json::array();
  for (Skill k : s.skills) skills.push_back(SkillName(k));
  j["skills"] = skills;
  j["framesPerRun"] = s.frames;
  j["shard"] = ShardText(report.shard);
  j["tuning"] = report.tuning;
  j["build"] = report.build;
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
  // An error here is not reported by itself: it shows when a file in the folder cannot be written.
  std::filesystem::create_directories(dir, ec);
  // The folder holds no finished report from here until the new one is whole.
  if (std::filesystem::remove(dir + "/balance.json", ec), ec) return dir + "/balance.json: cannot write the report";
  for (const auto& [name, text] : {std::pair{"runs.csv", RunsCsv(report)}, std::pair{"balance.csv", BalanceCsv(report)},
                                   std::pair{"balance.json", BalanceJson(report)}}) {
    // balance.json is the last of the three, so a stop between files leaves a runs.csv without it,
    // which ReadReport reports as unfinished.
    const std::string path = dir + "/" + name;
    if (!WriteFile(path, text)) return path + ": cannot write the report";
  }
  return {};
}

std::string ReadReport(const std::string& dir, BalanceReport& out) {
  out = BalanceReport();
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool json = fs::exists(dir + "/balance.json", ec), csv = fs::exists(dir + "/runs.csv", ec);
  if (!json && csv)
    return dir + " holds no finished balancing report: runs.csv but no balance.json (its slice is still being " +
           "played or was stopped; playing it again resumes it)";
  std::string runs;
  if (!json || !ReadWholeFile(dir + "/runs.csv", runs))
    return dir + " holds no balancing report (balance.json and runs.csv)";
  int64_t count = 0;
  if (!ReadHead(dir + "/balance.json", out, count)) return dir + "/balance.json: not a balancing report";
  std::istringstream lines(runs);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (number == 1) {
      BalanceReport head;
      if (!ParseRunsHeader(line, head)) return dir + "/runs.csv:1: not the header of a report's runs";
      if (!head.SameHead(out)) return dir + ": runs.csv and balance.json are not of one report";
      continue;
    }
    if (number == 2) {
      if (line != kRunsColumns) return dir + "/runs.csv:2: not the header of a report's runs";
      continue;
    }
    RunRecord r;
    if (!ParseRunRow(line, r)) return dir + "/runs.csv:" + std::to_string(number) + ": not a run's row";
    out.runs.push_back(r);
  }
  if (number < 2) return dir + "/runs.csv:1: not the header of a report's runs";
  // The rows may stand in any order in the file, but CheckRuns needs them in the report's.
  SortRuns(out.setup, out.runs);
  if (std::string e = CheckRuns(out.setup, out.shard, out.runs); !e.empty()) return dir + ": " + e;
  // CheckRuns has just shown that runs.csv holds each of the slice's runs once, so a different
  // count means that balance.json does not describe these runs.
  if (static_cast<int64_t>(out.runs.size()) != count)
    return dir + ": runs.csv and balance.json do not hold the same runs (" + std::to_string(out.runs.size()) + " and " +
           std::to_string(count) + ")";
  return {};
}

// dirs[i] has to name the folder that parts[i] was read from; the names serve only the messages.
// Setup, tuning and build must agree, while the parts' slices are not compared here.
std::string MergeReports(const std::vector<BalanceReport>& parts, const std::vector<std::string>& dirs,
                         BalanceReport& out) {
  out = BalanceReport();
  if (parts.empty()) return "no reports to merge";
  out.setup = parts[0].setup;
  out.tuning = parts[0].tuning;
  out.build = parts[0].build;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!(parts[i].setup == out.setup))
      return dirs[i] + " covers " + DescribeSetup(parts[i].setup) + ", but " + dirs[0] + " covers " +
             DescribeSetup(out.setup);
    if (parts[i].tuning != out.tuning || parts[i].build != out.build)
      return dirs[i] + " was played with tuning " + parts[i].tuning + " and build " + parts[i].build + ", but " +
             dirs[0] + " with tuning " + out.tuning + " and build " + out.build;
  }
  size_t total = 0;
  for (const BalanceReport& p : parts) total += p.runs.size();
  out.runs.reserve(total);
  for (const BalanceReport& p : parts) out.runs.insert(out.runs.end(), p.runs.begin(), p.runs.end());
  SortRuns(out.setup, out.runs);
  // The merged runs are checked as slice 1/1, the default of Shard, so a slice left out shows as
  // missing runs and one given twice as repeats. The parts need not share one N: 1/2, 2/4 and 4/4
  // together make a whole.
  if (std::string e = CheckRuns(out.setup, out.shard, out.runs); !e.empty()) return "the reports do not make one: " + e;
  return {};
}

}  // namespace gs
