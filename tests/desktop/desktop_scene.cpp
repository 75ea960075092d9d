/*
 * Fills a world with one fixed, repeatable picture for the render tests to draw and measure.
 * Heights hang from the lowest jewel's y, so camera, column and bonuses move together when the
 * jewel count changes. Looks are registered first, then come the 3D objects, then two canvases:
 * the gradient behind and the interface in front. The caller gets raw pointers to a few objects;
 * the tests find others by name, such as "Main Camera" and "Laser beam", so those names must stay.
 */
#include "desktop_scene.h"

#include <cmath>

#include "game/scene/scene_looks.h"
#include "platform/anim/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace gs::test {
namespace {

// Takes a shared material and returns the renderer, so a caller can put per-object overrides on it
// without touching the other users of that material.
MeshRenderer* AddMesh(GameObject* obj, const char* mesh, const MaterialRef& material) {
  auto* r = obj->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->sharedMaterial = material;
  return r;
}

}  // namespace

DesktopScene BuildDesktopScene(World& world, int jewelCount, bool bonuses) {
  DesktopScene scene;
  RegisterSceneLooks(world);
  // The first jewel hangs at y = 0, hence the minus one: 40 jewels give -0.18 * 39 = -7.02.
  const float lowest = -0.18f * static_cast<float>(jewelCount - 1);

  // The camera sits on the orbit circle below the lowest jewel, looking up at the helix.
  scene.camera = world.CreateObject("Main Camera");
  scene.camera->SetPosition({0.f, lowest - 1.2f, -2.f});
  scene.camera->SetEulerAngles({-28.f, 0.f, 0.f});
  auto* cam = scene.camera->AddComponent<Camera>();
  cam->fieldOfView = 60.f;
  cam->backgroundColor = DesktopScene::kBottom;

  GameObject* light = world.CreateObject("Light");
  light->SetEulerAngles({50.f, 30.f, 0.f});
  light->AddComponent<Light>();

  GameObject* column = world.CreateObject("Column");
  column->SetPosition({0.f, lowest * 0.5f, 0.f});
  // `lowest` is negative for two or more jewels, so its size is taken: 40 jewels give a height
  // scale of 7.02 + 4 = 11.02, where the signed value would give -3.02.
  column->SetLocalScale({0.6f, std::abs(lowest) + 4.f, 0.6f});
  AddMesh(column, "column", MakeMaterial("column", {0.98f, 0.93f, 0.85f, 1}));

  // Every jewel shares one material; the colour is each copy's own override.
  MaterialRef jewel = MakeMaterial("jewel", glm::vec4(1.f), "gem");
  scene.jewels = world.CreateObject("Jewels");
  for (int k = 0; k < jewelCount; ++k) {
    GameObject* j = world.CreateObject(std::to_string(k), scene.jewels);
    // The same angle places the jewel and turns it, so each one shows the same side outward. Jewel
    // 0 sits at z = -0.5, on the camera's side; jewel 18 has turned 360 degrees and hangs 3.24
    // straight below it.
    const float angle = 20.f * static_cast<float>(k);
    const float a = glm::radians(angle);
    j->SetLocalPosition({-std::sin(a) * 0.5f, -0.18f * static_cast<float>(k), -std::cos(a) * 0.5f});
    j->SetLocalEulerAngles({0.f, angle, 0.f});
    j->SetLocalScale(glm::vec3(0.3f));
    MaterialPropertyBlock block;
    block.SetColor(MeshRenderer::kColor, DesktopScene::kJewelColors[static_cast<size_t>(k) % 6]);
    // Marks count from 1 while colours index from 0, and both repeat every six: jewel 7 takes
    // colour 1 and mark 2.
    block.SetFloat(MeshRenderer::kMark, static_cast<float>(k % 6 + 1));
    AddMesh(j, "jewel", jewel)->SetPropertyBlock(block);
  }

  if (bonuses) {
    GameObject* ring = world.CreateObject("Ring");
    ring->SetPosition({0.f, lowest * 0.4f, 0.f});
    ring->SetLocalScale(glm::vec3(1.9f));
    AddMesh(ring, "ring", MakeMaterial("gold", {1.f, 0.78f, 0.25f, 1}, "metal"));
    // Each string names the object, its mesh and its material at once. Names and colours pair by
    // index, and the loop's bound of 4 must match both lists.
    const char* pickups[] = {"laser", "pause", "bomb", "pointer"};
    const glm::vec4 colors[] = {{1, 0.2f, 0.3f, 1}, {0.3f, 0.8f, 1, 1}, {0.2f, 0.2f, 0.25f, 1}, {0.4f, 1, 0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
      GameObject* p = world.CreateObject(pickups[i]);
      // Angles run from -25 to -91 degrees, which puts the pickups at positive x, rising 0.35
      // each, at radius 0.55 against the jewels' 0.5.
      const float a = glm::radians(-25.f - 22.f * static_cast<float>(i));
      p->SetPosition({-std::sin(a) * 0.55f, lowest + 0.25f + 0.35f * static_cast<float>(i), -std::cos(a) * 0.55f});
      p->SetLocalScale(glm::vec3(0.3f));
      AddMesh(p, pickups[i], MakeMaterial(pickups[i], colors[i]));
    }
    GameObject* beam = world.CreateObject("Laser beam");
    auto* line = beam->AddComponent<LineRenderer>();
    // With 40 jewels the beam spans y from -8.02 to -1.02. The laser test samples the point (0.3,
    // -7, -0.5), so moving the beam means moving that point too.
    line->positions = {glm::vec3(0.3f, lowest - 1.f, -0.5f), glm::vec3(0.3f, lowest + 6.f, -0.5f)};
    line->color = {1.f, 0.25f, 0.3f, 1.f};
    line->width = 0.05f;
    GameObject* burst = world.CreateObject("Burst");
    burst->SetPosition({0.f, lowest + 0.5f, -0.6f});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->startColor = DesktopScene::kJewelColors[2];
    ps->startSize = ParticleRange(0.05f, 0.12f);
    ps->startSpeed = ParticleRange(0.3f, 1.0f);
    ps->startLifetime = 2.f;
    ps->Emit(40);
    // Advances the burst so the particles have left their starting point; 0.3 is well within their
    // lifetime of 2, so they are still alive when drawn.
    ps->Simulate(0.3f);
  }

  // The gradient behind the scene, as the camera paints it: a 1 x 2 texture
  // stretched over the screen, clamped and bilinear.
  GameObject* back = world.CreateObject("Background");
  // Sorts the gradient's canvas behind the interface canvas, which keeps its default order.
  back->AddComponent<Canvas>()->sortingOrder = -100;
  GameObject* picture = world.CreateObject("backgroundImg", back);
  picture->AddComponent<RectTransform>()->stretch = true;
  picture->GetComponent<RectTransform>()->sizeDelta = glm::vec2(0.f);
  auto texture = std::make_shared<Texture>();
  texture->width = 1;
  texture->height = 2;
  texture->pixels.resize(2);
  // Row 0 is the bottom of the picture. Swapping the two rows would turn the gradient over and
  // fail the corner checks.
  texture->SetPixel(0, 0, DesktopScene::kBottom);
  texture->SetPixel(0, 1, DesktopScene::kTop);
  texture->Apply();
  auto* raw = picture->AddComponent<RawImage>();
  raw->texture = texture;
  // The picture covers the whole screen, so it is kept from being a target for presses meant for
  // the button.
  raw->raycastTarget = false;

  // The interface: a title and a play button.
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  scene.title = world.CreateObject("title", canvas);
  scene.title->SetLocalPosition({0.f, 600.f, 0.f});
  scene.title->AddComponent<RectTransform>()->sizeDelta = {900.f, 200.f};
  auto* title = scene.title->AddComponent<Text>();
  title->text = "GEMSPIRE";
  title->fontSize = 150.f;
  title->color = {1.f, 1.f, 1.f, 1.f};
  scene.playButton = world.CreateObject("playButton", canvas);
  scene.playButton->SetLocalPosition({0.f, -600.f, 0.f});
  scene.playButton->AddComponent<RectTransform>()->sizeDelta = {520.f, 180.f};
  auto* image = scene.playButton->AddComponent<Image>();
  image->sprite = "rounded";
  image->color = {0.2f, 0.75f, 0.35f, 1.f};
  scene.playButton->AddComponent<Button>();
  // A child of the button with the same size, so the caption moves with it and covers its whole
  // face.
  GameObject* label = world.CreateObject("playLabel", scene.playButton);
  label->AddComponent<RectTransform>()->sizeDelta = {520.f, 180.f};
  auto* text = label->AddComponent<Text>();
  text->text = "Играть";
  text->fontSize = 90.f;
  return scene;
}

}  // namespace gs::test
