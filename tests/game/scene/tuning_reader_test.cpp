// The tuning reader: no error of the JSON library gets past it, and every
// refusal names the file, the line and the field (a missing field, the file).
#include "game/scene/tuning_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/case_name.h"

namespace gs {
namespace {

std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const TuningError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(TuningReader, TextThatIsNotJsonNamesTheLine) {
  const struct {
    std::string text, error;
  } cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": 1e400\n}\n",
       "t.json:3: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
      {"{\n  \"a\": [1,\n", "t.json:3: not valid JSON"},
      {"[1, 2]", "t.json: the top level must be an object"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { TuningReader::FromText(c.text, "t.json"); });
    EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

struct ValueCase {
  const char* what;
  const char* doc;  // the value under "v"
  std::function<void(const TuningReader&)> read;
  const char* error;  // what follows `t.json:1: field "...`
};

class TuningValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TuningValues, AreRefusedWithTheFieldNamed) {
  const ValueCase& c = GetParam();
  const std::string error = ErrorOf([&] { c.read(TuningReader::FromText(c.doc, "t.json")); });
  EXPECT_EQ(error, std::string("t.json:1: field \"") + c.error) << c.what;
}

// Each field is named with the line it stands on, nested ones and list
// entries too; a string value that looks like a key does not shift them.
TEST(TuningReader, FieldsAreNamedWithTheirLine) {
  const TuningReader t = TuningReader::FromText(
      "{\n"
      "  \"a\": \"\\\"b\\\": 2\",\n"
      "  \"camera\": {\n"
      "    \"offset\": [0,\n"
      "               1e300, 0]\n"
      "  },\n"
      "  \"b\": \"x\"\n"
      "}\n",
      "t.json");
  EXPECT_EQ(ErrorOf([&] { t.Section("camera").Vec3("offset"); }),
            "t.json:5: field \"camera.offset[1]\" is 1e+300, outside -1e+06..1e+06");
  EXPECT_EQ(ErrorOf([&] { t.Float("b"); }), "t.json:7: field \"b\" must be a number");
  EXPECT_EQ(ErrorOf([&] { t.Float("a"); }), "t.json:2: field \"a\" must be a number");
  EXPECT_EQ(ErrorOf([&] { t.Float("c"); }), "t.json: field \"c\" is missing");
}

// Files far larger or deeper than any the game ships, made here: each is
// refused or read with its line found, in memory and time that grow with the
// file's size alone (a map of every value's full path once took 22 GB for a
// 400 KB file nested 200,000 deep).
TEST(TuningReader, LargeAndDeepFilesAreReadOrRefusedInLinearMemory) {
  // A file whose field "deep" holds arrays in arrays, `depth` levels with the top one.
  auto nested = [](int depth, const std::string& before = "") {
    const auto arrays = static_cast<size_t>(depth - 1);
    return "{" + before + "\"deep\": " + std::string(arrays, '[') + std::string(arrays, ']') + ", \"v\": \"x\"}";
  };
  const std::string longKey(100000, 'k');
  std::string wide = "{\"" + longKey + "\": {\"v\": [";
  for (int i = 0; i < 20000; ++i) wide += "0,\n";
  wide += "1e300]}}";
  std::string sections = "{", sectionsPath;
  for (int i = 1; i < TuningReader::kMaxDepth; ++i) {
    sections += "\"s\": {\n";
    sectionsPath += "s.";
  }
  sections += "\"v\": \"x\"" + std::string(TuningReader::kMaxDepth, '}');
  const struct {
    const char* what;
    std::string text;
    std::function<void(const TuningReader&)> read;
    std::string error;
  } cases[] = {
      {"nested as deep as allowed", nested(TuningReader::kMaxDepth), [](auto& t) { t.Float("v"); },
       "t.json:1: field \"v\" must be a number"},
      {"one level deeper", nested(TuningReader::kMaxDepth + 1), [](auto&) {},
       "t.json:1: nested more than 64 levels deep"},
      {"200,000 levels deep", nested(200000), [](auto&) {}, "t.json:1: nested more than 64 levels deep"},
      {"deep on a later line", nested(100, "\n\"a\": 1,\n"), [](auto&) {}, "t.json:3: nested more than 64 levels deep"},
      {"just over the size limit", "{\"v\": \"" + std::string(TuningReader::kMaxBytes - 8, 'x') + "\"}", [](auto&) {},
       "t.json: larger than 1 MB, too large for a tuning file"},
      {"an entry of a long list under a long name", wide, [&](auto& t) { t.Section(longKey).Floats("v"); },
       "t.json:20001: field \"" + longKey + ".v[20000]\" is 1e+300, outside -1e+06..1e+06"},
      {"a field in the deepest section", sections,
       [](auto& t) {
         TuningReader s = t.Section("s");
         for (int i = 2; i < TuningReader::kMaxDepth; ++i) s = s.Section("s");
         s.Float("v");
       },
       "t.json:64: field \"" + sectionsPath + "v\" must be a number"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf([&] { c.read(TuningReader::FromText(c.text, "t.json")); }), c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Scene, TuningValues,
    ::testing::Values(ValueCase{"a float past the float range", R"({"v": 1e39})", [](auto& t) { t.Float("v"); },
                                "v\" is 1e+39, outside -1e+30..1e+30"},
                      ValueCase{"a float far past it", R"({"v": {"w": -1e300}})",
                                [](auto& t) { t.Section("v").Float("w", 0.f, 1.f); }, "v.w\" is -1e+300, outside 0..1"},
                      ValueCase{"an integer too large for any integer type", R"({"v": 18446744073709551615})",
                                [](auto& t) { t.Int("v", 0, 1000); }, "v\" is 18446744073709551615, outside 0..1000"},
                      ValueCase{"an integer past int", R"({"v": -9223372036854775808})", [](auto& t) { t.Int("v"); },
                                "v\" is -9223372036854775808, outside -2147483647..2147483647"},
                      ValueCase{"a coordinate of a vector", R"({"v": [0, 1e300, 0]})", [](auto& t) { t.Vec3("v"); },
                                "v[1]\" is 1e+300, outside -1e+06..1e+06"},
                      ValueCase{"an entry of a list", R"({"v": [1, 2e7]})", [](auto& t) { t.Floats("v"); },
                                "v[1]\" is 20000000.0, outside -1e+06..1e+06"},
                      ValueCase{"a colour channel", R"({"v": [[0, 0, 1e300]]})", [](auto& t) { t.Colors("v"); },
                                "v[0]\" must be a colour: \"#rrggbb\" or [r, g, b(, a)] in 0..1"},
                      ValueCase{"a string for a vector", R"({"v": "up"})", [](auto& t) { t.Vec3("v"); },
                                "v\" must be an array of three numbers"},
                      ValueCase{"null for a number", R"({"v": null})", [](auto& t) { t.Float("v"); },
                                "v\" must be a number"}),
    test::CaseName());

}  // namespace
}  // namespace gs
