#pragma once
// The interface controller: the menu, game, pause, settings, levels, finish
// and game-over screens, the level flow from the menu into a level and out to a
// fresh scene, the touch control of the game interface (drag to aim, release
// to throw), the preference keys, the progress bar and the coin label.
//
// Screens have no state variable of their own: which screen shows follows from
// which widgets stand at home and which panels are on. The moving widgets slide
// between their home position (their layout, saved at scene start) and a hidden
// position 2000 canvas units above or below it. The level label has a second
// home for play: when the game interface first shows, it slides up into the
// top bar and shrinks there, and it hides from there.
//
// Widget fields are handles to interface objects; a labelled widget is a Text
// whose first child carries a second Text, the shadow, which always repeats it.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/control_panel_state.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/task.h"

namespace gs {

class MenuUIScript : public Component<MenuUIScript> {
 public:
  static MenuUIScript* Instance;

  // Widgets, from the scene data.
  ObjectRef settingButton;
  ObjectRef pauseButton;
  ObjectRef pauseMenu;
  ObjectRef playButton;
  ObjectRef playPanel;  // the touch surface; active exactly while the game interface shows
  ObjectRef finishPanel;
  ObjectRef finishButton;
  ObjectRef finishText;  // labelled
  ObjectRef gameOverPanel;
  ObjectRef gameOverButton;
  // SHARE on the finish and game-over screens, shown where the device can share.
  ObjectRef finishShareButton;
  ObjectRef gameOverShareButton;
  ObjectRef settingPanel;
  ObjectRef soundCircle;
  ObjectRef vibrateCircle;
  ObjectRef levelText;         // labelled
  ObjectRef leveltTextShadow;  // read by nothing: the shadow is reached as levelText's first child
  ObjectRef progressBar;
  ObjectRef moneyPanel;
  ObjectRef moneyText;  // labelled
  bool isMovementEnabled = false;
  ObjectRef progressRect;  // the bar's fill: RectTransform + Image, two child Images
  TaskHandle progressCor;
  ObjectRef soundText;
  ObjectRef vibrateText;
  bool inSettings = false;
  // The third switch: marks on the jewels that tell their colours apart by
  // shape ("ColorMarks").
  ObjectRef colorMarksCircle;
  ObjectRef colorMarksText;
  // The levels screen: a page of level cells, in reading order, each a
  // button whose children are its number (labelled), its coin icon and its
  // coin count; the page's range (labelled) and its arrows.
  ObjectRef levelsButton;
  ObjectRef levelsPanel;
  std::vector<ObjectRef> levelCells;
  ObjectRef levelsPageText;
  ObjectRef levelsFirst, levelsPrev, levelsNext, levelsLast;
  glm::vec4 levelCellFace{1.f};     // an earlier level's cell
  glm::vec4 currentLevelFace{1.f};  // the level reached
  // The text of a cell's number and coin count, and the number's shadow, on
  // an earlier level's cell and on the level reached (read as a caption on
  // its face; a dark caption casts no shadow).
  glm::vec4 levelCellText{1.f}, levelCellShadow{0.f};
  glm::vec4 currentLevelText{1.f}, currentLevelShadow{0.f};
  float levelNumberFont = 56.f;  // for numbers of up to four digits; longer ones get smaller
  float levelsPageFont = 56.f;   // the page's range, smaller where it would outgrow its rect
  glm::vec3 levelsButtonPos{0.f};
  glm::vec3 levelsPanelPos{0.f};
  bool inLevels = false;
  int levelsPageFirst = 1;  // the first level of the page shown

  // The soft click of every button press, played on the interface's own
  // AudioSource while "Music" is 1.
  AudioClipRef buttonSound;
  static constexpr float kButtonVolume = 0.25f;

  // Home positions (local), saved at scene start.
  glm::vec3 settingButtonPos{0.f};
  glm::vec3 pauseButtonPos{0.f};
  glm::vec3 pauseMenuPos{0.f};
  glm::vec3 playButtonPos{0.f};
  glm::vec3 finishButtonPos{0.f};
  glm::vec3 finishTextPos{0.f};
  glm::vec3 gameOverButtonPos{0.f};
  glm::vec3 settingPanelPos{0.f};
  glm::vec3 levelTextPos{0.f};
  glm::vec3 progressBarPos{0.f};
  glm::vec3 moneyPanelPos{0.f};

  // Where the level label stands during play, from the scene data: in the top
  // bar, smaller, clear of the helix's top turn it covers on the menu.
  glm::vec3 levelTextPlayPos{0.f};
  float levelTextPlayScale = 1.f;

  // Touch control. After a throw, and after the laser ends, releases throw
  // nothing for this long.
  static constexpr float kShotDelay = 0.15f;  // seconds
  glm::vec2 startPos{0.f};
  glm::vec2 currentPos{0.f};
  bool onClick = false;
  bool delayBwShots = false;
  float maxWidth = 0.f;
  float deltaX = 0.f;
  int educationStep = 0;
  ControlPanelState cps = ControlPanelState::Ball;

  // Steps.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Screens.
  void ShowMenuUI();
  void HideMenuUI();
  void ShowGameUI();
  void HideGameUI();
  void HidePauseButton();
  void ShowPause();
  void HidePause();
  void ShowFinishUI();
  void ShowGameOverUI();

  // Level flow (button handlers and delayed-call targets).
  void StartGame();
  void ContinueButton();
  void GameOverButton();
  void GoToMenu();
  void Restart();
  void ShareClick();  // the run so far, as a link
  void ControllerStartGame();
  void LoadNextScene();

  // Touch control (menu_ui_script_touch.cpp).
  void ClickDown();
  void ClickUp();
  void DisableDelay();
  void EnableLaserMode();
  void DisableLaserMode();

  // Settings, preferences and progress display.
  void SettingButtonClick();
  void CloseSettingsClick();
  void ChangeSoundClick();
  void ChangeVibrateClick();
  void ChangeColorMarksClick();
  void UpdateSettingsScreen();
  void SetColorOfProgressBar(glm::vec4 c);
  void ChangeProgressBar(int cur, int max, bool start);
  void UpdateKeysScore();

  // The levels screen (menu_ui_script_levels.cpp). Choosing the level reached
  // is play; choosing an earlier one replays it in a new scene.
  void LevelsButtonClick();
  void CloseLevelsClick();
  void ChooseLevelCell(int cell);
  void FirstLevelsPage();
  void PrevLevelsPage();
  void NextLevelsPage();
  void LastLevelsPage();
  void ShowLevelsPage(int level);  // the page holding `level`

  // Every button's press, before its handler runs (bound with the buttons).
  void PlayButtonSound();

  // A way out of the scene has been taken (continue, try again, restart, menu).
  bool Leaving() const { return leaving_; }

  // Tutorial.
  void StartEducationMode();
  void HideUIForEducation();

  // The back key and the player's absence (menu_ui_script_back.cpp): the
  // window's Escape and a phone's back gesture call Back, a window or page
  // left (or a picture lost) calls PauseForAbsence. Back pauses play, closes
  // the pause menu, the settings or the levels screen as their own buttons
  // would, and answers false on the menu (the player is leaving).
  bool Back();
  void PauseForAbsence();

  std::span<const InvokeEntry> InvokeTable() const override;

 private:
  void Throw();
  void StartPress();
  void FollowDrag();
  void AnswerBackAndAbsence();
  bool SurfaceHeld() const;
  void Slide(const ObjectRef& widget, glm::vec3 target, float seconds);
  void Toggle(std::string_view key);
  void StepLevelTextAside();
  glm::vec3 LevelTextHome() const { return levelTextAside_ ? levelTextPlayPos : levelTextPos; }
  static void SetLabel(const ObjectRef& widget, const std::string& text);
  void SetMenuInteractable(bool on);
  void HideLevels(float seconds);
  int LevelsPerPage() const { return levelCells.empty() ? 1 : static_cast<int>(levelCells.size()); }

  bool gameStarted_ = false;       // play (or the tutorial) has started the game: once per scene
  bool leaving_ = false;           // a way out of the scene has been taken: once per scene
  bool levelTextAside_ = false;    // the level label has stepped aside for play
  bool pauseButtonTaken_ = false;  // the chest phase has taken the pause button away
  bool pauseAtStart_ = false;      // the player left between play and the level's start: it starts paused
  int moneyAtStart_ = 0;           // the coins when the scene started: a win's pay is the difference
  TaskHandle levelsOff_;           // switches the levels screen off once it has slid away
};

}  // namespace gs
