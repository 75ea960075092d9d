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
//
// The player's level in play is kept in the data folder and synced with the
// saves; SHARE hands the run's link to the page. An address whose fragment
// holds a run ("#run=...", run_link.h) is a shared run to watch: it plays on
// a store in memory, on the screen it was played on, never touching the
// visitor's own game, and ends on the page's screen back to it.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/runner/session_driver.h"
#include "game/runner/session_record.h"
#include "game/runner/url_options.h"
#include "platform/backend/web/run_web.h"
#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_storage.h"
#include "platform/services/sharing.h"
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
  bool watching = false;  // a shared run
  std::vector<std::string> ignored;
  std::unique_ptr<SessionDriver> driver;
  std::string state;  // the last state() answer, alive until the next
  float widget[4] = {0.f, 0.f, 0.f, 0.f};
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
    if (!page.watching) {
      web::ShowPageMessage("The game cannot start here.");
    } else if (driver.ReplayRefusal() == SessionDriver::ReplayProblem::kOtherVersion) {
      web::ShowReplayRefused("This run was played on another version of the game, so it cannot be replayed here.");
    } else {
      web::ShowReplayRefused("This link does not hold a whole run: it may have been cut short when it was sent.");
    }
    return;
  }
  Log& log = driver.GetWorld().GetLog();
  for (const std::string& name : page.ignored)
    log.Write("Address parameter ignored: " + name + " (the page takes seed, level, levels, skip-tutorial, autoplay)");
  if (kept) log.Write(std::string("Progress is kept in this browser's storage (") + kDataFolder + ")");

  WebOptions web;
  web.pauseOnFocusLoss = !driver.Scripted();
  if (const std::optional<RecordedScreen> screen = driver.ReplayScreen()) {
    web::ShowReplay(screen->size.x, screen->size.y);
    web.screenSize = screen->size;
    web.pixelRatio = screen->pixelRatio;
    web.safeArea = screen->insets;
    web.watchOnly = true;
    web.watchTap = [&driver] { driver.SkipToEnd(); };
  } else {
    driver.SetAfterLevelSave([] { WebStorage::SaveMade(); });
    web.leaving = [&driver](World&) { driver.SaveLevelNow(); };
    driver.GetWorld().System<Sharing>().SetDevice([](const std::string& link) { web::Share(link); });
    driver.SetSharePage(web::PageAddress());
  }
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
    if (ThePage().watching && error.empty()) web::ShowReplayEnd(driver.ReplayMatched());
  };
  gemspire_web_install_hooks();
  switch (RunWeb(driver.GetWorld(), web)) {
    case WebStart::kRunning:
      if (!driver.Notice().empty()) web::ShowPageNotice(driver.Notice());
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

// The named widget's rectangle in the canvas's pixels (x, y, width, height,
// from the top left), or null while it is hidden or off screen.
extern "C" EMSCRIPTEN_KEEPALIVE const float* gemspire_widget(const char* name) {
  gs::Page& page = gs::ThePage();
  if (!page.driver || !name) return nullptr;
  const auto rect = gs::WidgetOnScreen(page.driver->GetWorld(), name);
  if (!rect) return nullptr;
  page.widget[0] = rect->x;
  page.widget[1] = rect->y;
  page.widget[2] = rect->width;
  page.widget[3] = rect->height;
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
  if (const std::string fragment = gs::web::PageFragment(); fragment.find("run=") != std::string::npos) {
    // A shared run: nothing of the visitor's own game is read or written.
    gs::ParseResult watch = gs::ParseRunnerOptions({"--replay", fragment});
    page.options = watch.options;
    page.watching = true;
    gs::Start(false);
    return 0;
  }
  page.options = url.parsed.options;
  page.options.dataDir = gs::kDataFolder;
  page.ignored = std::move(url.ignored);
  gs::WebStorage::Mount(gs::kDataFolder, &gs::Start);
  return 0;
}
