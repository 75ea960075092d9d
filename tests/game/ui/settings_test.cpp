// The settings screen and its three switches, the progress bar and the coin
// label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/scene/game_scene.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/services/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"
#include "support/game_scene_fixture.h"

namespace gs {
namespace {

class SettingsTest : public test::GameSceneFixture {
 protected:
  Text& Word(const char* name) { return *widget(name).GetComponent<Text>(); }
  float KnobX(const char* name) { return widget(name).LocalPosition().x; }
  bool Interactable(const char* name) { return widget(name).GetComponent<Button>()->interactable; }
  size_t Sounds() { return world.System<AudioMixer>().Recorder()->Plays().size(); }
  size_t Impacts() { return world.System<Haptics>().Recorded().size(); }
  void OpenSettings() {
    StepSeconds(1.f);
    Press("settingButton");
    StepSeconds(0.6f);
  }
};

TEST_F(SettingsTest, OnAFirstRunSoundAndVibrationShowOnAndTheColourMarksOff) {
  Load();  // the switches at their first-run values, the tutorial done
  OpenSettings();
  EXPECT_TRUE(ui().inSettings);
  for (const char* word : {"soundText", "vibrateText"}) {
    EXPECT_EQ(Word(word).text, "ON");
    EXPECT_EQ(Word(word).alignment, TextAnchor::MiddleLeft);
  }
  EXPECT_EQ(Word("colorMarksText").text, "OFF");
  EXPECT_GT(KnobX("soundCircle"), 0.f);
  EXPECT_GT(KnobX("vibrateCircle"), 0.f);
  EXPECT_LT(KnobX("colorMarksCircle"), 0.f);
  EXPECT_EQ(widget("settingPanel").LocalPosition(), ui().settingPanelPos);
  EXPECT_EQ(widget("levelText").LocalPosition(), ui().levelTextPos + glm::vec3(0.f, 2000.f, 0.f));
  EXPECT_EQ(widget("playButton").LocalPosition(), ui().playButtonPos - glm::vec3(0.f, 2000.f, 0.f));
  EXPECT_FALSE(Interactable("playButton"));
  EXPECT_FALSE(Interactable("settingButton"));
}

// Each switch toggles its own key, word and knob and leaves the others alone,
// pressed on its track or anywhere on its row (its label included).
struct SwitchCase {
  const char* control;
  const char* key;
  const char* word;
  const char* knob;
  int first;  // the key's first-run value
};

const SwitchCase kSwitches[] = {{"soundSwitch", "Music", "soundText", "soundCircle", 1},
                                {"vibrateSwitch", "Vibrate", "vibrateText", "vibrateCircle", 1},
                                {"colorMarksSwitch", "ColorMarks", "colorMarksText", "colorMarksCircle", 0}};

class SwitchTest : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  void ExpectShows(const SwitchCase& c, int value) {
    EXPECT_EQ(prefs().GetInt(c.key), value) << c.key;
    EXPECT_EQ(Word(c.word).text, value == 1 ? "ON" : "OFF") << c.key;
    EXPECT_EQ(Word(c.word).alignment, value == 1 ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight) << c.key;
    // The sound device is woken after an interruption only while sound is on.
    EXPECT_EQ(world.System<AudioMixer>().SoundWanted(), prefs().GetInt("Music") == 1) << c.key;
  }
  void ExpectOthersUnchanged(const SwitchCase& c) {
    for (const SwitchCase& other : kSwitches)
      if (std::string(other.key) != c.key) ExpectShows(other, other.first);
  }
};

TEST_P(SwitchTest, TogglesItsKeyWordAndKnobOnly) {
  const SwitchCase c = GetParam();
  Load();  // the switches at their first-run values, the tutorial done
  OpenSettings();
  ExpectShows(c, c.first);
  const float x = KnobX(c.knob);
  EXPECT_EQ(x > 0.f, c.first == 1) << "on: the knob stands right";
  Press(c.control);
  Step();
  ExpectShows(c, 1 - c.first);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(KnobX(c.knob), -x) << "slid across";
  ExpectOthersUnchanged(c);
  Press(c.control);
  StepSeconds(0.4f);
  ExpectShows(c, c.first);
  EXPECT_FLOAT_EQ(KnobX(c.knob), x);
}

// The label is no control of its own: a tap on it lands on the row, which
// toggles the row's switch as the track does.
TEST_P(SwitchTest, ATapOnTheRowsLabelTogglesItsSwitch) {
  const SwitchCase c = GetParam();
  Load();  // the switches at their first-run values, the tutorial done
  OpenSettings();
  const std::string row = std::string(c.control).substr(0, std::string(c.control).size() - 6);  // "...Switch"
  const glm::vec2 at = world.System<UiSystem>().WidgetScreenRect(widget(row + "Label")).Center();
  Down(at.x, at.y);
  Step();
  Up(at.x, at.y);
  Step();
  ExpectShows(c, 1 - c.first);
  ExpectOthersUnchanged(c);
  Press(row + "Row");  // a named press of the row acts where a tap at its centre would
  Step();
  ExpectShows(c, c.first);
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.key); });

// The colour marks are a stored choice: a later start (a new world on the same
// data folder) finds them as they were left and shows the switch so.
TEST_F(SettingsTest, TheColourMarksSwitchOutlivesARestart) {
  Load();
  EXPECT_EQ(prefs().GetInt("ColorMarks", -1), 0) << "off on a first run";
  OpenSettings();
  Press("colorMarksSwitch");
  Step();
  ASSERT_EQ(prefs().GetInt("ColorMarks"), 1);

  test::TestWorld later;
  Prefs& stored = later.System<Prefs>();
  stored.SetFolder(dir.Path());
  EXPECT_EQ(stored.GetInt("ColorMarks"), 1);
  later.RegisterScene("Game", BuildGameScene);
  later.LoadScene(0);
  later.StepFrames(60);
  later.System<InputSystem>().Queue().Push(TouchEvent::Press(later.FrameCount(), "settingButton"));
  later.StepFrames(36);
  EXPECT_EQ(later.Find("colorMarksText")->GetComponent<Text>()->text, "ON");
  EXPECT_GT(later.Find("colorMarksCircle")->LocalPosition().x, 0.f);
  EXPECT_EQ(stored.GetInt("ColorMarks"), 1) << "the first-run step leaves a stored value alone";
}

// Each row's label starts well inside the panel and ends clear of its switch.
TEST_F(SettingsTest, LabelsKeepAMarginFromThePanelsEdgeAndClearOfTheirSwitches) {
  Load();
  OpenSettings();
  UiSystem& screen = world.System<UiSystem>();
  const CanvasRect panel = screen.WidgetRect(widget("settingPanel"));
  for (const char* row : {"sound", "vibrate", "colorMarks"}) {
    const CanvasRect label = screen.WidgetRect(widget(std::string(row) + "Label"));
    const CanvasRect track = screen.WidgetRect(widget(std::string(row) + "Switch"));
    EXPECT_GE(label.min.x - panel.min.x, 60.f) << row;
    EXPECT_LE(label.max.x, track.min.x) << row;
    EXPECT_GE(panel.max.x - track.max.x, 40.f) << row;
  }
}

TEST_F(SettingsTest, AValueOtherThanOneShowsOffAndTheNextToggleStoresOne) {
  Load({{"Education", 1}, {"Music", 7}});
  OpenSettings();
  EXPECT_EQ(Word("soundText").text, "OFF");
  EXPECT_LT(KnobX("soundCircle"), 0.f);
  EXPECT_FALSE(world.System<AudioMixer>().SoundWanted()) << "as the scene starts";
  Press("soundSwitch");
  Step();
  EXPECT_EQ(prefs().GetInt("Music"), 1);
  EXPECT_TRUE(world.System<AudioMixer>().SoundWanted());
}

// What the switches silence: sound effects and haptic impacts of a throw.
struct GateCase {
  int music, vibrate;
};

class GateTest : public SettingsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, ThrowsPlaySoundAndImpactOnlyWhereSwitchedOn) {
  const GateCase c = GetParam();
  Load({{"Education", 1}, {"Music", c.music}, {"Vibrate", c.vibrate}});
  Play();
  const size_t sounds = Sounds();
  const size_t impacts = Impacts();
  Tap();
  ASSERT_EQ(throws, 1);
  EXPECT_EQ(Sounds() > sounds, c.music == 1);
  EXPECT_EQ(Impacts() > impacts, c.vibrate == 1);
}

INSTANTIATE_TEST_SUITE_P(Gates, GateTest,
                         ::testing::Values(GateCase{1, 1}, GateCase{0, 1}, GateCase{1, 0}, GateCase{0, 0}));

// Every button press clicks, softly and only with the sound on; a press that
// reaches no button (refused, or on a button sliding away) is silent, and a
// button whose handler loads the next scene at once is heard all the same.
class ButtonSoundTest : public SettingsTest, public ::testing::WithParamInterface<int> {
 protected:
  size_t Clicks() { return world.System<AudioMixer>().Recorder()->CountOf("button"); }
};

TEST_P(ButtonSoundTest, EveryButtonPressClicksOnlyWithTheSoundOn) {
  const int music = GetParam();
  Load({{"Education", 1}, {"Music", music}});
  size_t presses = 0;
  auto press = [&](const char* name, float seconds) {
    Press(name);
    StepSeconds(seconds);
    ++presses;
  };
  StepSeconds(1.f);
  press("settingButton", 0.6f);
  press("vibrateRow", 0.1f);
  press("closeSettingsButton", 0.6f);
  press("playButton", 1.1f);
  Press("settingButton");  // slid away with the menu: refused, no button pressed
  Step();
  press("pauseButton", 0.7f);
  press("restartButton", 1.f / 60.f);
  ASSERT_EQ(world.ScenesLoaded(), 2);
  EXPECT_EQ(Clicks(), music == 1 ? presses : 0u);
  for (const SoundPlay& play : world.System<AudioMixer>().Recorder()->Plays())
    if (play.clip == "button") {
      EXPECT_FLOAT_EQ(play.volume, MenuUIScript::kButtonVolume);
    }
}

INSTANTIATE_TEST_SUITE_P(Music, ButtonSoundTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? std::string("on") : std::string("off"); });

TEST_F(SettingsTest, CloseBringsTheMenuBackAndRepeatedClicksDoNothing) {
  Load();
  OpenSettings();
  ui().SettingButtonClick();  // already open: nothing
  StepSeconds(0.6f);
  EXPECT_EQ(widget("settingPanel").LocalPosition(), ui().settingPanelPos);
  Press("closeSettingsButton");
  StepSeconds(0.6f);
  EXPECT_FALSE(ui().inSettings);
  EXPECT_TRUE(widget("settingPanel").ActiveSelf()) << "stays on, off screen";
  EXPECT_EQ(widget("settingPanel").LocalPosition(), ui().settingPanelPos + glm::vec3(0.f, 2000.f, 0.f));
  EXPECT_EQ(widget("levelText").LocalPosition(), ui().levelTextPos);
  EXPECT_EQ(widget("playButton").LocalPosition(), ui().playButtonPos);
  EXPECT_TRUE(Interactable("playButton"));
  EXPECT_TRUE(Interactable("settingButton"));
  ui().CloseSettingsClick();  // already closed: nothing
  StepSeconds(0.6f);
  EXPECT_EQ(widget("playButton").LocalPosition(), ui().playButtonPos);
}

class ProgressTest : public SettingsTest {
 protected:
  float Width() { return widget("progressRect").GetComponent<RectTransform>()->sizeDelta.x; }
  void Settle() {
    for (int i = 0; i < 600 && ui().progressCor.Running(); ++i) Step();
  }
};

struct ProgressCase {
  int cur, max;
  bool start;
  float target;
};

class ProgressTargetTest : public ProgressTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTargetTest, TheBarMovesToItsShareOfTheStoredWidth) {
  prefs().SetFolder(dir.Path());
  prefs().SetFloat("ProgressWidth", 600.f);
  Load();
  Settle();
  const ProgressCase c = GetParam();
  ui().ChangeProgressBar(c.cur, c.max, c.start);
  Settle();
  EXPECT_NEAR(Width(), c.target, 1.f);
  EXPECT_FLOAT_EQ(widget("progressRect").GetComponent<RectTransform>()->sizeDelta.y, 28.f) << "height untouched";
  // What is drawn: an empty bar for a negative width, not one mirrored leftwards.
  const CanvasRect drawn = world.System<UiSystem>().WidgetRect(widget("progressRect"));
  EXPECT_NEAR(drawn.Size().x, std::max(c.target, 0.f), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Targets, ProgressTargetTest,
                         ::testing::Values(ProgressCase{0, 40, true, 0.f}, ProgressCase{30, 40, false, 150.f},
                                           ProgressCase{10, 40, false, 450.f}, ProgressCase{0, 40, false, 600.f},
                                           // A chain longer than the level began with: (1 - 50 / 40) x 600.
                                           ProgressCase{50, 40, false, -150.f}));

TEST_F(ProgressTest, TheBarEmptiesAlmostAtOnceWhenTheLevelIsBuilt) {
  prefs().SetFolder(dir.Path());
  prefs().SetFloat("ProgressWidth", 600.f);
  Load();
  EXPECT_NEAR(Width(), 60.f, 1e-3f) << "90 % of the way inside the call";
}

TEST_F(ProgressTest, ASecondCallStopsTheFirstAnimationAndGoesOnFromTheWidthReached) {
  prefs().SetFolder(dir.Path());
  prefs().SetFloat("ProgressWidth", 600.f);
  Load();
  Settle();
  ui().ChangeProgressBar(30, 40, false);
  TaskHandle first = ui().progressCor;
  Step(5);
  const float reached = Width();
  EXPECT_GT(reached, 1.f);
  EXPECT_LT(reached, 149.f);
  ui().ChangeProgressBar(10, 40, false);
  EXPECT_FALSE(first.Running());
  EXPECT_TRUE(ui().progressCor.Running());
  EXPECT_NEAR(Width(), reached + (450.f - reached) * 0.08f, 1e-3f);
  Settle();
  EXPECT_NEAR(Width(), 450.f, 1.f);
}

TEST_F(ProgressTest, TheBarsColourGoesToTheFillAndItsTwoChildrenOnly) {
  Load();
  const glm::vec4 red(1.f, 0.f, 0.f, 1.f);
  ui().SetColorOfProgressBar(red);
  GameObject& fill = widget("progressRect");
  EXPECT_EQ(fill.GetComponent<Image>()->color, red);
  EXPECT_EQ(fill.GetChild(0)->GetComponent<Image>()->color, red);
  EXPECT_EQ(fill.GetChild(1)->GetComponent<Image>()->color, red);
  EXPECT_NE(widget("progressBar").GetComponent<Image>()->color, red);
}

TEST_F(ProgressTest, TheCoinLabelFollowsTheStoredCoins) {
  Load();
  prefs().SetInt("Money", 42);
  ui().UpdateKeysScore();
  EXPECT_EQ(widget("moneyText").GetComponent<Text>()->text, "42");
  EXPECT_EQ(widget("moneyText").GetChild(0)->GetComponent<Text>()->text, "42");
}

}  // namespace
}  // namespace gs
