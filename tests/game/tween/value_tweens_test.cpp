// Fades, volume, fill and font-size ramps, the size-delta width and the counting label:
// landings, end tests and what each leaves untouched.
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace gs::test {
namespace {

using LF = LerpFunctions;

// Checks, step by step, tweens that change a colour's alpha, a volume, a fill amount, a font size,
// a width or a label's number. The fixture builds one widget with all these components, and the
// parameterised suites derive from it and take rows holding a maker lambda, start values and
// expected results. A test must write its start values before Start, because step 1 already runs
// inside that call. The step counts rest on 60 frames a second, so half a second is 30 steps. Two
// kinds of ending appear: landing on the goal and ending one step later, or stopping short once
// within a tolerance.
class ValueTweenTest : public TweenTest {
 protected:
  ValueTweenTest() {
    t.obj = world.CreateObject("widget");
    t.image = t.obj->AddComponent<Image>();
    t.raw = t.obj->AddComponent<RawImage>();
    t.sprite = t.obj->AddComponent<SpriteRenderer>();
    t.text = t.obj->AddComponent<Text>();
    t.audio = t.obj->AddComponent<AudioSource>();
    t.rect = t.obj->AddComponent<RectTransform>();
  }
  Targets t;
};

// --- Fades ------------------------------------------------------------------

struct FadeCase {
  std::string name;
  std::function<Task(const Targets&)> make;  // over half a second
  // Returns a reference into the component, so the test sets the start colour and reads the result
  // through the same function.
  std::function<glm::vec4&(const Targets&)> color;
  // Must differ from landing, or the task would end inside Start and the check at step 29 would
  // fail.
  float startAlpha;
  // Compared with ==, so it has to be the very float the routine is given as its goal.
  float landing;
};

class Fade : public ValueTweenTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fade, LandsExactlyAtHalfASecondEndsNextFrameAndKeepsTheTint) {
  const FadeCase& c = GetParam();
  // Bound to the live colour, so each later read sees what the latest step wrote.
  glm::vec4& color = c.color(t);
  color = {0.2f, 0.4f, 0.6f, c.startAlpha};
  TaskHandle h = Start(c.make(t));
  RunUntilStep(15);
  // Step 15 of 30 is the middle of a linear fade: alphaToOneRaw, going from 0.1 to 1, stands at
  // 0.55. Summed or scaled floats may be slightly off here, hence the tolerance.
  EXPECT_NEAR(color.a, (c.startAlpha + c.landing) / 2, 1e-5f);
  world.StepFrames(14);  // step 29
  // One step before the end a fade from 1 to 0 still has about 0.033 to go, so an early landing
  // shows up here.
  EXPECT_NE(color.a, c.landing);
  world.Step();  // step 30: half a second of progress
  EXPECT_EQ(color.a, c.landing);
  // The landing step does not end the task; the next one finds the goal reached and ends it.
  EXPECT_TRUE(h.Running());
  world.Step();
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(color, glm::vec4(0.2f, 0.4f, 0.6f, c.landing));
}

// The trailing return type is needed: without it the lambda would return a copy, which cannot
// serve as the glm::vec4& that the case's function type promises.
auto ImageColor = [](const Targets& t) -> glm::vec4& { return t.image->color; };
auto RawColor = [](const Targets& t) -> glm::vec4& { return t.raw->color; };
auto SpriteColor = [](const Targets& t) -> glm::vec4& { return t.sprite->color; };
auto TextColor = [](const Targets& t) -> glm::vec4& { return t.text->color; };

// alphaToZeroRaw has two rows because its last argument is the alpha it stops at: 0 in one, 0.3 in
// the other, where the fade runs from 0.9 down to 0.3.
INSTANTIATE_TEST_SUITE_P(
    Routines, Fade,
    ::testing::Values(
        FadeCase{"alphaToZero", [](const Targets& t) { return LF::alphaToZero(t.image, 0.5f); }, ImageColor, 1, 0},
        FadeCase{"alphaToOne", [](const Targets& t) { return LF::alphaToOne(t.image, 0.5f); }, ImageColor, 0, 1},
        FadeCase{"alphaToZeroRaw", [](const Targets& t) { return LF::alphaToZeroRaw(t.raw, 0.5f, 0.f); }, RawColor, 1,
                 0},
        FadeCase{"alphaToZeroRawLimit", [](const Targets& t) { return LF::alphaToZeroRaw(t.raw, 0.5f, 0.3f); },
                 RawColor, 0.9f, 0.3f},
        FadeCase{"alphaToOneRaw", [](const Targets& t) { return LF::alphaToOneRaw(t.raw, 0.5f); }, RawColor, 0.1f, 1},
        FadeCase{"alphaToZeroSprite", [](const Targets& t) { return LF::alphaToZeroSprite(t.sprite, 0.5f); },
                 SpriteColor, 1, 0},
        FadeCase{"alphaToOneSprite", [](const Targets& t) { return LF::alphaToOneSprite(t.sprite, 0.5f); }, SpriteColor,
                 0, 1},
        FadeCase{"alphaToFloatSprite", [](const Targets& t) { return LF::alphaToFloatSprite(t.sprite, 0.7f, 0.5f); },
                 SpriteColor, 0.1f, 0.7f},
        FadeCase{"alphaToZeroText", [](const Targets& t) { return LF::alphaToZeroText(t.text, 0.5f); }, TextColor, 0.8f,
                 0},
        FadeCase{"alphaToOneText", [](const Targets& t) { return LF::alphaToOneText(t.text, 0.5f); }, TextColor, 0.3f,
                 1}),
    [](const auto& info) { return info.param.name; });

struct AlreadyThereCase {
  std::string name;
  std::function<Task(const Targets&)> make;
  std::function<glm::vec4&(const Targets&)> color;
  // Both the start and the expected result, as the routine must not write.
  float alpha;
};

class FadeAlreadyThere : public ValueTweenTest, public ::testing::WithParamInterface<AlreadyThereCase> {};

TEST_P(FadeAlreadyThere, EndsAtTheFirstStepAndChangesNothing) {
  const AlreadyThereCase& c = GetParam();
  c.color(t) = {0.2f, 0.4f, 0.6f, c.alpha};
  TaskHandle h = Start(c.make(t));
  EXPECT_FALSE(h.Running());
  // Covers the full half second, so a write that came late would also be noticed.
  world.StepFrames(30);
  EXPECT_EQ(c.color(t), glm::vec4(0.2f, 0.4f, 0.6f, c.alpha));
}

// Besides alphas exactly on the goal, the rows hold a raw image at 0.4, already under its limit of
// 0.5 and not raised to it, and an image at 0.505, close enough to 0.5 to count as arrived and not
// snapped to it.
INSTANTIATE_TEST_SUITE_P(
    Routines, FadeAlreadyThere,
    ::testing::Values(
        AlreadyThereCase{"alphaToOneSprite", [](const Targets& t) { return LF::alphaToOneSprite(t.sprite, 0.5f); },
                         SpriteColor, 1},
        // It only raises alpha: a sprite above its destination is left alone.
        AlreadyThereCase{"alphaToFloatSpriteAbove",
                         [](const Targets& t) { return LF::alphaToFloatSprite(t.sprite, 0.3f, 0.5f); }, SpriteColor,
                         0.8f},
        AlreadyThereCase{"alphaToZero", [](const Targets& t) { return LF::alphaToZero(t.image, 0.5f); }, ImageColor, 0},
        AlreadyThereCase{"alphaToZeroRawBelowLimit",
                         [](const Targets& t) { return LF::alphaToZeroRaw(t.raw, 0.5f, 0.5f); }, RawColor, 0.4f},
        AlreadyThereCase{"fromAlphaToAlphaWithinTolerance",
                         [](const Targets& t) { return LF::fromAlphaToAlpha(t.image, 0.f, 0.5f, 0.5f); }, ImageColor,
                         0.505f}),
    [](const auto& info) { return info.param.name; });

TEST_F(ValueTweenTest, AFadeKeepsATintAppliedWhileItRuns) {
  t.sprite->color = {1, 1, 1, 0};
  TaskHandle h = Start(LF::alphaToOneSprite(t.sprite, 0.5f));
  RunUntilStep(10);
  // Alpha is passed through unchanged, so the fade's progress is kept and the tint alone changes.
  // A routine that stored the whole colour at its start would overwrite this tint on the next
  // step.
  t.sprite->color = glm::vec4(0.9f, 0.1f, 0.3f, t.sprite->color.a);  // the pointer takes the ball's colour
  // Ten steps have already run, so counting starts at 10; with the default of 1 the same ending
  // would be reported as 22.
  EXPECT_EQ(EndStep(h, 10), 31);
  EXPECT_EQ(t.sprite->color, glm::vec4(0.9f, 0.1f, 0.3f, 1));
}

TEST_F(ValueTweenTest, FromAlphaToAlphaStartsAtTheCurrentAlphaAndLogs) {
  t.image->color.a = 0.8f;
  TaskHandle h = Start(LF::fromAlphaToAlpha(t.image, 0.f, 0.2f, 0.5f));
  // Checked before any frame passes, so the message has to come from step 1.
  EXPECT_TRUE(world.GetLog().Contains("from alpha to alpha"));
  // The way from 0.8 to 0.2 is 0.6 over 30 steps, which makes 0.02 for the first one.
  EXPECT_NEAR(t.image->color.a, 0.78f, 1e-5f);  // from 0.8, not from `from`
  // 0.02 a step: 0.22 at step 29 is still 0.02 away; 0.2 at step 30.
  EXPECT_EQ(EndStep(h), 31);
  EXPECT_NEAR(t.image->color.a, 0.2f, 1e-5f);
}

// --- Volume, fill amount and the inner value ---------------------------------

struct RampCase {
  std::string name;
  std::function<Task(const Targets&)> make;
  std::function<float(const Targets&)> read;  // nullptr: nothing outside the task
  // Number of the step that ends the task, counting the one inside Start as 1.
  int endStep;
  // Value found after the end, which may lie short of the goal. Not looked at when read is
  // nullptr.
  float left;
};

class Ramp : public ValueTweenTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(Ramp, EndsWhenWithinItsToleranceAndLeavesTheValueThere) {
  const RampCase& c = GetParam();
  t.audio->volume = 0.f;
  t.image->fillAmount = 0.f;
  // Lies 48 from both goals in the table, 104 and 8, so growing and shrinking take equal steps of
  // 0.8 and end at the same step.
  t.text->fontSize = 56.f;
  TaskHandle h = Start(c.make(t));
  EXPECT_EQ(EndStep(h), c.endStep);
  // An empty std::function tests as false, and calling it would throw.
  if (c.read) {
    EXPECT_NEAR(c.read(t), c.left, 1e-5f);
  }
}

auto Volume = [](const Targets& t) { return t.audio->volume; };
auto Fill = [](const Targets& t) { return t.image->fillAmount; };
auto FontSize = [](const Targets& t) { return t.text->fontSize; };

// The two smoothFloat rows differ because of step size. From 0 to 1 in 2 s a step is 1/120, so
// step 119 is already within 0.01 and step 120 ends. From 5 to 3 in 1 s a step is 1/30, so it
// takes step 60 to arrive and step 61 to end.
INSTANTIATE_TEST_SUITE_P(
    Routines, Ramp,
    ::testing::Values(
        // 1/120 a step: 119/120 is within 0.01 of 1, so step 120 ends short of a full 2 s.
        RampCase{"smoothAudioFloat", [](const Targets& t) { return LF::smoothAudioFloat(t.audio, 1.f, 2.f); }, Volume,
                 120, 119 / 120.f},
        // Within 0.001 only at 1 itself: lands at step 120, ends at 121.
        RampCase{"smoothFillAmount", [](const Targets& t) { return LF::smoothFillAmount(t.image, 1.f, 2.f); }, Fill,
                 121, 1},
        // 1/1200 a step: 1199/1200 is within 0.001.
        RampCase{"smoothFillAmountLong", [](const Targets& t) { return LF::smoothFillAmount(t.image, 1.f, 20.f); },
                 Fill, 1200, 1199 / 1200.f},
        // Lands on its target at step 60 (up or down alike), ends at 61.
        RampCase{"fontSizeByTime", [](const Targets& t) { return LF::fontSizeByTime(t.text, 104.f, 1.f); }, FontSize,
                 61, 104},
        RampCase{"fontSizeByTimeDown", [](const Targets& t) { return LF::fontSizeByTime(t.text, 8.f, 1.f); }, FontSize,
                 61, 8},
        RampCase{"smoothFloat", [](const Targets&) { return LF::smoothFloat(0.f, 1.f, 2.f); }, nullptr, 120, 0},
        RampCase{"smoothFloatDown", [](const Targets&) { return LF::smoothFloat(5.f, 3.f, 1.f); }, nullptr, 61, 0}),
    [](const auto& info) { return info.param.name; });

// --- smoothChangeSizeDelta ----------------------------------------------------

TEST_F(ValueTweenTest, SizeDeltaWidthClosesATenthOfTheGapEachFrameAndHeightStays) {
  t.rect->sizeDelta = {0, 48};
  TaskHandle h = Start(LF::smoothChangeSizeDelta(t.rect, 100, 0.1f, 1));
  // Start has already run step 1, so the list opens with the first written width, not with 0.
  std::vector<float> widths{t.rect->sizeDelta.x};  // the width each step writes
  int step = 1;
  // The limit keeps a task that never ends from hanging the test.
  while (h.Running() && step < 200) {
    world.Step();
    ++step;
    EXPECT_EQ(t.rect->sizeDelta.y, 48);
    // The ending step writes nothing, so its width is not recorded; that is why 45 steps give 44
    // widths.
    if (h.Running()) widths.push_back(t.rect->sizeDelta.x);
  }
  // Stops the test before the indexing below could run past the end of the list.
  ASSERT_GE(widths.size(), 3u);
  // Each step adds a tenth of what is left: 0 + 10 = 10, 10 + 9 = 19, 19 + 8.1 = 27.1.
  EXPECT_NEAR(widths[0], 10, 1e-4f);
  EXPECT_NEAR(widths[1], 19, 1e-4f);
  EXPECT_NEAR(widths[2], 27.1f, 1e-4f);
  // 100 (1 - 0.9^k) first reaches 99 at k = 44; step 45 ends without writing.
  EXPECT_EQ(step, 45);
  EXPECT_EQ(widths.size(), 44u);
  // The end does not snap to 100: the width stays at the last written value, about 99.03.
  EXPECT_EQ(t.rect->sizeDelta.x, widths.back());
  EXPECT_NEAR(widths.back(), 100 * (1 - std::pow(0.9f, 44.f)), 1e-3f);
  EXPECT_LT(widths.back(), 100);
}

TEST_F(ValueTweenTest, SizeDeltaRestartedByHandleFollowsOnlyTheNewTarget) {
  // The progress bar stops its running resize before it starts the next one.
  t.rect->sizeDelta = {0, 10};
  TaskHandle h = Start(LF::smoothChangeSizeDelta(t.rect, 100, 0.1f, 1));
  RunUntilStep(3);
  // Has to come before the new Start, or two tasks would write the same width each frame and pull
  // it towards different goals.
  host->StopCoroutine(h);
  // The goal is -22.9, exactly 50 below the width after step 3. With a factor of 0.5 the first
  // step covers 25 of that and leaves 2.1.
  h = Start(LF::smoothChangeSizeDelta(t.rect, 27.1f - 50, 0.5f, 1));
  EXPECT_NEAR(t.rect->sizeDelta.x, 27.1f - 25, 1e-3f);
  // EndStep returns 0 for a task still running at its limit, so a positive number means that it
  // ended.
  EXPECT_GT(EndStep(h), 0);
  EXPECT_NEAR(t.rect->sizeDelta.x, -22.9f, 1);
}

// --- smoothNumberChange --------------------------------------------------------

struct CountCase {
  std::string name;
  int from;
  int to;
  // Label text after each step that leaves the task running; empty if it ends inside Start.
  std::vector<std::string> shown;
};

class CountingLabel : public ValueTweenTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountingLabel, ShowsEachStepAndEndsTheFrameAfterTheTarget) {
  const CountCase& c = GetParam();
  // A marker that no count produces, so the AlreadyThere row can prove that the label was not
  // written.
  t.text->text = "unchanged";
  TaskHandle h = Start(LF::smoothNumberChange(t.obj, c.from, c.to, 5));
  std::vector<std::string> shown;
  // Step 1 has run inside Start, so its text must be read before the first frame.
  if (h.Running()) shown.push_back(t.text->text);
  for (int frame = 0; frame < 1000; ++frame) {
    world.Step();
    // Leaves before recording, as the ending step shows no new number; the target has then been on
    // display for one frame.
    if (!h.Running()) break;
    shown.push_back(t.text->text);
  }
  // Also fails if the loop used up its 1000 frames with the task still running.
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(shown, c.shown);
  if (c.shown.empty()) {
    EXPECT_EQ(t.text->text, "unchanged");
  }
}

std::vector<std::string> Strings(std::initializer_list<int> values) {
  std::vector<std::string> out;
  for (int v : values) out.push_back(std::to_string(v));
  return out;
}

// In these rows a step is a tenth of the gap, cut to a whole number, plus one: from 0 to 100 it is
// 10 + 1 = 11, then with 89 left 8 + 1 = 9, giving 20. A remaining gap of 2 is closed in one go,
// so 98 is followed by 100. Down mirrors Up.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountingLabel,
    ::testing::Values(CountCase{"Up", 0, 100, Strings({11, 20, 29, 37, 44, 50, 56, 61, 65, 69, 73, 76, 79,
                                                       82, 84, 86, 88, 90, 92, 93, 94, 95, 96, 97, 98, 100})},
                      CountCase{"Down", 100, 0, Strings({89, 80, 71, 63, 56, 50, 44, 39, 35, 31, 27, 24, 21,
                                                         18, 16, 14, 12, 10, 8,  7,  6,  5,  4,  3,  2,  0})},
                      CountCase{"OneUp", 7, 8, Strings({8})},
                      CountCase{"ThroughZero", -5, 5, {"-3", "-2", "-1", "0", "1", "2", "3", "5"}},
                      CountCase{"AlreadyThere", 42, 42, {}}),
    [](const auto& info) { return info.param.name; });

// The gap here is 4294967295, about twice what an int holds, so a plain int subtraction would
// overflow.
TEST_F(ValueTweenTest, CountingAcrossTheWholeIntRangeDoesNotOverflow) {
  TaskHandle h = Start(LF::smoothNumberChange(t.obj, INT_MIN, INT_MAX, 1));
  EXPECT_GT(EndStep(h), 0);
  EXPECT_EQ(t.text->text, "2147483647");
}

TEST_F(ValueTweenTest, CountingOnAnObjectWithoutALabelEndsAtOnce) {
  // The task runs on the host, so it can start although this object has no Text to write to.
  GameObject* bare = world.CreateObject("bare");
  EXPECT_FALSE(Start(LF::smoothNumberChange(bare, 0, 10, 1)).Running());
}

}  // namespace
}  // namespace gs::test
