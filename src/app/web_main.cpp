// The game on a web page: the browser build's entry point. The page's address
// is the command line (url_options.h); the data folder is mounted from
// IndexedDB before anything reads it, and the game starts in that callback;
// then the browser backend calls the frame loop, and main() has long
// returned. The session driver does what it does for the window: the
// built-in player, the level summaries (on the console), the state dump.
//
// Two read-only hooks serve tests and bug reports, as window.gemspire.state()
// and window.gemspire.widget(name) (src/platform/backend/web/web_library.js):
// the state dump's JSON, and a widget's rectangle in canvas pixels.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/runner/session_driver.h"
#include "game/runner/url_options.h"
#include "platform/backend/web/run_web.h"
#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_storage.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_on_screen.h"

extern "C" void gemspire_web_install_hooks();

namespace gs {
namespace {

constexpr const char* kDataFolder = "/data";
// The page says the same before loading anything where WebGL2 is missing.
constexpr const char* kNoWebGl2 =
    "This game needs WebGL2, which this browser does not offer. A recent Chrome, Firefox or Safari has it.";

// What the page holds for its whole life.
struct Page {
  RunnerOptions options;
  std::vector<std::string> ignored;
  std::unique_ptr<SessionDriver> driver;
  std::string state;                                 // the last state() answer, alive until the next
  float widget[6] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};  // the rectangle, then the screen's size
};

Page& ThePage() {
  static Page* page = new Page();  // never destroyed: the page outlives main()
  return *page;
}

void Start(bool kept) {
  Page& page = ThePage();
  page.driver = std::make_unique<SessionDriver>(page.options, FrontEnd::kShown, std::cout, std::cerr);
  SessionDriver& driver = *page.driver;
  if (!driver.Ok()) {
    web::ShowPageMessage("The game cannot start here.");
    return;
  }
  Log& log = driver.GetWorld().GetLog();
  for (const std::string& name : page.ignored)
    log.Write("Address parameter ignored: " + name + " (the page takes seed, level, levels, skip-tutorial, autoplay)");
  if (kept) log.Write(std::string("Progress is kept in this browser's storage (") + kDataFolder + ")");

  WebOptions web;
  web.pauseOnFocusLoss = !driver.Scripted();
  // A phone's dense screen on a slow GPU: the scene's resolution follows the frame rate.
  web.adaptiveResolution = true;
  web.startScene = [&driver](World&) { return driver.Start(); };
  web.beforeStep = [&driver](World&) { driver.BeforeStep(); };
  web.finished = [&driver](World&) { return driver.AfterStep(); };
  web.screenshotNow = [&driver](World&) { return driver.ScreenshotDue(); };
  web.ended = [&driver](int status, const std::string& error) {
    if (!error.empty()) {
      driver.Fail(error, SessionDriver::kRefused);  // a later level's scene data is wrong
      web::ShowPageMessage("The game stopped: its data is damaged (the console says where).");
    }
    driver.Finish(status);
  };
  gemspire_web_install_hooks();
  switch (RunWeb(driver.GetWorld(), web)) {
    case WebStart::kRunning:
      return;
    case WebStart::kNoWebGl2:
      web::ShowPageMessage(kNoWebGl2);
      break;
    case WebStart::kNoShaders:
      web::ShowPageMessage("This game cannot draw with this browser's graphics driver.");
      break;
    case WebStart::kStartFailed:
      web::ShowPageMessage("The game could not start: its data is damaged (the console says where).");
      break;
  }
  driver.Finish(1);
}

}  // namespace
}  // namespace gs

// The state dump's JSON, as --dump-state writes it. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gemspire_state() {
  gs::Page& page = gs::ThePage();
  page.state = page.driver ? page.driver->StateDump() : "null";
  return page.state.c_str();
}

// The named widget's rectangle in the canvas's pixels at full resolution (x,
// y, width, height, from the top left) and that full size (width, height), or
// null while it is hidden or off screen.
extern "C" EMSCRIPTEN_KEEPALIVE const float* gemspire_widget(const char* name) {
  gs::Page& page = gs::ThePage();
  if (!page.driver || !name) return nullptr;
  const auto rect = gs::WidgetOnScreen(page.driver->GetWorld(), name);
  if (!rect) return nullptr;
  page.widget[0] = rect->x;
  page.widget[1] = rect->y;
  page.widget[2] = rect->width;
  page.widget[3] = rect->height;
  const gs::UiSystem& screen = page.driver->GetWorld().System<gs::UiSystem>();
  page.widget[4] = static_cast<float>(screen.ScreenWidth());
  page.widget[5] = static_cast<float>(screen.ScreenHeight());
  return page.widget;
}

// Whether everything saved so far is in the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE int gemspire_saved() { return gs::WebStorage::Durable() ? 1 : 0; }

int main() {
  gs::Page& page = gs::ThePage();
  gs::UrlOptions url = gs::ParseUrlOptions(gs::web::PageQuery());
  if (!url.parsed.error.empty()) {
    std::cerr << "gemspire: " << url.parsed.error << '\n';
    gs::web::ShowPageMessage("This address asks for something the game cannot do: " + url.parsed.error);
    return 0;
  }
  page.options = url.parsed.options;
  page.options.dataDir = gs::kDataFolder;
  page.ignored = std::move(url.ignored);
  gs::WebStorage::Mount(gs::kDataFolder, &gs::Start);
  return 0;
}
