#pragma once
// The level controller: owns the chain (the jewels standing in the helix, in
// helix order) and the throw queue (the two balls waiting at the launcher),
// turns the stored level number into the level's parameters, raises the camera
// every frame, throws, finds runs of one colour and removes them, runs the
// bonuses and ends the level.
//
// Sources by topic: controller_script.cpp (state, level start, climb, pause),
// controller_script_throw.cpp (the throw queue), controller_script_match.cpp
// (runs, removal, falling head), controller_script_bonuses.cpp (fireball,
// transparent ball, bomb, impact, laser, pause and pointer bonuses) and
// controller_script_finish.cpp (chest phase, finish, game over, sounds).
//
// Scene references are plain pointers and handles filled by the scene builder;
// they live exactly as long as the scene, like the controller itself.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"

namespace gs {

class Animator;
class AudioSource;
class ParticleSystem;
class SpawnScript;

class ControllerScript : public Component<ControllerScript> {
 public:
  static ControllerScript* Instance;

  // A throw sends the ready ball straight up this far in this many seconds.
  static constexpr float kThrowRise = 50.f;
  static constexpr float kThrowTime = 4.f;  // seconds

  // One chain entry: the object standing at that place of the helix and its
  // colour number (0 .. colours - 1 for a jewel, -1 for a bonus object).
  struct BallsStruct {
    ObjectRef ball;
    int activeNum = -1;
    BallsStruct(ObjectRef ball_, int activeNum_) : ball(ball_), activeNum(activeNum_) {}
  };

  bool testMode = false;
  ObjectRef impact;                        // impact effect, shown for 0.5 s at a strike
  ObjectRef cameraTransform;               // the camera's node; parent of the queued balls
  std::vector<BallsStruct> ballsList;      // the chain: index 0 is the top of the helix
  std::vector<ObjectRef> thrownBallsList;  // the throw queue: 0 ready, 1 waiting
  SpawnScript* spawn = nullptr;
  glm::vec3 firstBallPos{0.f};   // ready spot, camera node's frame
  glm::vec3 secondBallPos{0.f};  // waiting spot, camera node's frame
  Animator* rotationColumnAnimator = nullptr;
  std::vector<ParticleSystem*> backgroundParticle;
  float speed = 0.f;  // climb, world units per frame
  float maxDistanceFromBalls = 0.f;
  bool isGame = false;
  int countOfBalls = 0;
  int countOfColors = 0;
  int countOfBonuses = 0;
  int countOfRings = 0;
  float bonusChance = 0.f;
  float lastBallY = 0.f;  // reference height: the lowest jewel at the last refresh
  bool isFinishSkippable = false;
  int comboCounter = 0;
  int maxComboCounter = 4;
  int countOfFireball = 1;
  bool isSpawnFireball = false;
  float laserLifeTime = 5.f;
  ObjectRef laser;
  float memorySpeed = 0.f;
  float pauseBonusTime = 6.f;
  ObjectRef pointerObject;   // colour pointer (SpriteRenderer)
  ObjectRef defaultPointer;  // default white pointer (SpriteRenderer)
  float pointerBonusTime = 7.f;
  bool isSpawnTransparentBall = false;
  int countOfTransparentBall = 1;
  std::vector<AudioClipRef> throwSound;
  std::vector<AudioClipRef> stackSound;
  std::vector<AudioClipRef> combo;
  AudioClipRef key;
  AudioSource* audio = nullptr;

  // Steps.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Level state and frame loop.
  void CreateLevel();
  void StartLevel();
  void PauseMode();
  void UnpauseMode();
  bool HasStarted() const { return started_; }
  bool IsPaused() const { return paused_; }
  bool InChestPhase() const { return chestPhase_; }

  // Throwing.
  void ThrowJewel();

  // Runs and removal.
  void CheckMatchingOfNewBall(int n);
  void DeleteLineOfBalls(int start, int finish);

  // Fireball, transparent ball, bomb, impact.
  void CheckMatchFireball(const std::string& s);
  void CheckMatchTransparentBall(const std::string& s);
  // `thrower`, the ball that set the bomb off, is spared by the blast.
  void BlowBomb(glm::vec3 pos, const GameObject* thrower = nullptr);
  void ShowImpact(glm::vec3 pos);
  void HitTransparent();

  // Laser, pause and pointer bonuses.
  void HitLaser();
  void LaserFireOn();
  void LaserFireOff();
  void SetLaserParticleOnTheBall(glm::vec3 pos);
  void LaserDestroyBall(int n);
  void HitPause();
  void HitPointer();

  // Chest, finish and game over.
  void FinishChest();
  void ReadyToOpenChest(glm::vec3 chestPos);
  void TryToSkipFinish();
  void ShowFinishUI();
  void ShowGameOverUI();
  void PlayKeySound();
  void PlayChestSound();
  // The level has been lost: from then on nothing finishes it (no chest
  // phase, no knock on the chest, no coin, no finish, no completion event).
  bool IsLevelLost() const { return gameOver_; }

  std::span<const InvokeEntry> InvokeTable() const override;

 private:
  void CheckCameraPosition();
  void EnableCameraMovement();
  void FillThrownList();
  void SpawnBonus();
  void RemoveHead(int start);
  void HideImpact();
  void DisableLaser();
  void DisablePauseBonus();
  void DisablePointerBonus();
  void EnableSkipAnimation();

  // Shared steps.
  void PlayRandom(const std::vector<AudioClipRef>& clips, float volume);
  void PlaceAtLauncher(GameObject& ball);
  void SetComboIndicator(GameObject& ball, bool on);
  // Queued balls' moves (controller_script_throw.cpp).
  void MoveToSpot(GameObject& ball, glm::vec3 spot, float time);
  void ReturnQueueToSpots(float time);
  void LeaveQueue(GameObject& ball);
  void StopColumnAndBackground();
  void EmptyThrownList();
  void StopBeam();

  bool started_ = false;         // the level starts once per scene
  bool paused_ = false;          // the pause menu is up; only then does resume act
  bool chestPhase_ = false;      // the chain has emptied and the chest is placed
  bool gameOver_ = false;        // the level is lost
  bool finishShown_ = false;     // the finish runs once per level
  bool queueSunk_ = false;       // the queued balls stand 2 below their spots, out of the laser's way
  int pauseBonusesRunning_ = 0;  // pause pickups whose end has not come yet

  // A queued ball's spot and the move carrying it there.
  struct QueueMove {
    ObjectRef ball;
    glm::vec3 spot{0.f};
    TaskHandle move;
  };
  std::vector<QueueMove> queueMoves_;
};

}  // namespace gs
