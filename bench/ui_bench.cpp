// The interface's layout as every frame asks for it: the rectangle of every
// shown widget (what the painter draws; anchors and touch sizes applied) and
// a hit test under a finger, on the game screen of the real interface. On
// the layout's own screen and on a tall phone with insets and a pixel ratio,
// to show what anchoring costs. Figures only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/runner/game_session.h"
#include "platform/ui/ui_system.h"

namespace {

void BM_InterfaceLayout(benchmark::State& state) {
  const bool phone = state.range(0) != 0;
  const std::string dir = std::filesystem::temp_directory_path().string() + "/gemspire-ui-bench";
  std::filesystem::remove_all(dir);
  gs::RunnerOptions o;
  o.headless = true;
  o.dataDir = dir;
  o.seed = 1;
  o.skipTutorial = true;
  gs::GameSession session(o);
  gs::World& world = session.GetWorld();
  world.GetLog().SetEcho(false);
  gs::UiSystem& ui = world.System<gs::UiSystem>();
  if (phone)
    ui.SetScreen({1080, 2400}, 2.625f, {0, 132, 0, 102});
  else
    ui.SetScreen({1080, 1920}, 1.f, {});
  if (!session.Start()) {
    state.SkipWithError(session.Error().c_str());
    return;
  }
  for (int i = 0; i < 70; ++i) world.Step();  // the menu slid in
  std::vector<gs::GameObject*> shown;
  ui.DrawOrder(shown);
  float sink = 0.f;
  for (auto _ : state) {
    for (const gs::GameObject* w : shown) sink += ui.WidgetRect(*w).max.y;
    benchmark::DoNotOptimize(ui.WidgetAt({540.f, 1500.f}));
  }
  benchmark::DoNotOptimize(sink);
  state.counters["widgets"] = static_cast<double>(shown.size());
  state.SetLabel(phone ? "1080x2400, insets 132/102, ratio 2.625" : "1080x1920");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InterfaceLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
