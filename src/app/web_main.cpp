// The game on a web page: the browser build's entry point. The page's address
// is the command line (url_options.h), and the least trusted input there is:
// a link that asks for anything (a seed, a level, the built-in player) plays
// a game of its own on a store in memory, as the balancing runs do, and says
// so on the page; the parameters leave the address bar once read, and the
// player's own game comes back on a visit without them. A link's game that
// ends, or one that asks for something the game cannot do, shows a screen
// with the way back to the player's own game.
//
// The player's own game plays in one tab at a time (WebTabOwner): a second
// tab shows "Gemspire is open in another tab" with PLAY HERE. The data
// folder is read from the browser's storage before anything reads it, and
// the game starts in that callback; then the browser backend calls the
// frame loop, and main() has long returned. A tab that takes the game back
// reads what the other tab stored, and when that differs from what it shows,
// starts again from the menu with it. The session driver does what it does
// for the window: the built-in player, the level summaries (on the console),
// the state dump.
//
// The player's level in play is kept in the data folder and synced with the
// saves; SHARE hands the run's link to the page. An address whose fragment
// holds a run ("#run=...", run_link.h) is a shared run to watch: it plays on
// a store in memory, on the screen it was played on, never touching the
// visitor's own game (nor taking the tab's turn at it), and ends on the
// page's screen back to that game.
//
// Read-only hooks serve tests and bug reports, as window.gemspire.state(),
// widget(name) and saved() (src/platform/backend/web/web_library.js).
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/pref_keys.h"
#include "game/runner/run_hooks.h"
#include "game/runner/session_driver.h"
#include "game/runner/session_record.h"
#include "game/runner/url_options.h"
#include "platform/backend/web/run_web.h"
#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_storage.h"
#include "platform/backend/web/web_tab_owner.h"
#include "platform/services/sharing.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget_on_screen.h"

extern "C" void gemspire_web_install_hooks();

namespace gs {
namespace {

constexpr const char* kDataFolder = "/data";
// The page says the same before loading anything where WebGL2 is missing.
constexpr const char* kNoWebGl2 =
    "This game needs WebGL2, which this browser does not offer. A recent Chrome, Firefox or Safari has it.";
constexpr const char* kOpenElsewhere = "Gemspire is open in another tab.";
constexpr const char* kPlayHere = "PLAY HERE";
constexpr const char* kLinkNotice = "A game from a link: your own progress is not changed.";
constexpr const char* kLinkOver = "The game from the link is over.";

// What the page holds for its whole life.
struct Page {
  RunnerOptions options;
  std::vector<std::string> ignored;
  bool link = false;      // a game from a link, on a store in memory
  bool watching = false;  // a shared run, watched on a store in memory
  std::unique_ptr<SessionDriver> driver;
  bool askedToPersist = false;
  std::string state;                                 // the last state() answer, alive until the next
  float widget[6] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};  // the rectangle, then the screen's size
};

Page& ThePage() {
  static Page* page = new Page();  // never destroyed: the page outlives main()
  return *page;
}

// A won level is worth keeping: the browser is asked not to evict the store.
void AfterStep(SessionDriver& driver) {
  Page& page = ThePage();
  if (page.link || page.askedToPersist || driver.State() != ScreenState::kFinished) return;
  page.askedToPersist = true;
  web::AskPersistentStorage();
}

// What another tab (or a storage that answered late) stored comes in; the
// game starts again from the menu when it changed what the player has.
void WatchStore(SessionDriver& driver) {
  World& world = driver.GetWorld();
  Prefs& prefs = world.System<Prefs>();
  prefs.SetNeverLower({std::string(pref_keys::kLevel), std::string(pref_keys::kMoney)});
  WebStorage::Watch(prefs.FilePath(), [&world, &prefs] {
    if (prefs.Refresh()) world.LoadSceneAsync(0);
  });
}

void Start() {
  Page& page = ThePage();
  page.driver = std::make_unique<SessionDriver>(page.options, FrontEnd::kShown, std::cout, std::cerr);
  SessionDriver& driver = *page.driver;
  if (!driver.Ok()) {
    if (page.watching && driver.ReplayRefusal() == SessionDriver::ReplayProblem::kOtherVersion)
      web::ShowOwnGameScreen("This run was played on another version of the game, so it cannot be replayed here.");
    else if (page.watching)
      web::ShowOwnGameScreen("This link does not hold a whole run: it may have been cut short when it was sent.");
    else  // the words the console has too: which file, which field
      web::ShowPageMessage("The game cannot start here: " + driver.Refusal());
    return;
  }
  Log& log = driver.GetWorld().GetLog();
  for (const std::string& name : page.ignored)
    log.Write("Address parameter ignored: " + name + " (the page takes seed, level, levels, skip-tutorial, autoplay)");
  if (page.link)
    log.Write("A game from a link: played on a store in memory, the player's own progress untouched");
  else if (WebStorage::Kept())
    log.Write(std::string("Progress is kept in this browser's storage (") + kDataFolder + ")");
  if (!page.link && !page.watching) WatchStore(driver);

  WebOptions web;
  SetRunHooks(driver, web);
  // A phone's dense screen on a slow GPU: the scene's resolution follows the frame rate.
  web.adaptiveResolution = true;
  if (const std::optional<RecordedScreen> screen = driver.ReplayScreen()) {
    web::ShowReplay(screen->size.x, screen->size.y);
  } else {
    driver.SetAfterLevelSave([](const std::string& path) { WebStorage::SaveMade(path); });
    driver.GetWorld().System<Sharing>().SetDevice([](const std::string& link) { web::Share(link); });
    driver.SetSharePage(web::PageAddress());
  }
  web.finished = [&driver, finished = std::move(web.finished)](World& world) {
    const bool over = finished(world);
    AfterStep(driver);
    return over;
  };
  web.ended = [&driver](int status, const std::string& error) {
    if (!error.empty()) {
      driver.Fail(error, SessionDriver::kRefused);  // a later level's scene data is wrong
      web::ShowPageMessage("The game stopped: its data is damaged (" + error + ")");
    } else if (ThePage().link) {
      web::ShowOwnGameScreen(kLinkOver);  // its levels are played, or its time is up
    }
    driver.Finish(status);
    if (ThePage().watching && error.empty())
      web::ShowOwnGameScreen(driver.ReplayMatched() ? "That was the whole run."
                                                    : "That was the run, though it ended differently here.");
  };
  gemspire_web_install_hooks();
  switch (RunWeb(driver.GetWorld(), web)) {
    case WebStart::kRunning:
      if (!page.link && !page.watching && !WebTabOwner::Owns()) HoldWeb(true);  // taken over while it loaded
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

void Claimed(WebTabOwner::Answer answer);

void ShowOpenElsewhere() {
  web::ShowPageScreen(kOpenElsewhere, kPlayHere, [] { WebTabOwner::Claim(true, &Claimed); });
}

void Claimed(WebTabOwner::Answer answer) {
  Page& page = ThePage();
  switch (answer) {
    case WebTabOwner::Answer::kGranted:
      web::HidePageScreen();
      if (!page.driver) {
        WebStorage::Open(kDataFolder, [](WebStorage::Opened) { Start(); });
      } else {
        WebStorage::Reload([] { HoldWeb(false); });  // what the other tab stored comes in first
      }
      return;
    case WebTabOwner::Answer::kBusy:
      ShowOpenElsewhere();
      return;
    case WebTabOwner::Answer::kLost:
      HoldWeb(true);
      ShowOpenElsewhere();
      return;
  }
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
  if (const std::string fragment = gs::web::PageFragment(); fragment.find("run=") != std::string::npos) {
    // A shared run: nothing of the visitor's own game is read or written.
    page.options = gs::ParseRunnerOptions({"--replay", fragment}).options;
    page.watching = true;
    gs::Start();
    return 0;
  }
  // Read once: a reload or a bookmark of this page is the player's own game.
  if (url.Link()) gs::web::RemoveQueryParameters(url.taken);
  if (!url.parsed.error.empty()) {
    std::cerr << "gemspire: " << url.parsed.error << '\n';
    gs::web::ShowOwnGameScreen("This link cannot be played: " + url.visitorError + ".");
    return 0;
  }
  page.options = url.parsed.options;
  page.ignored = std::move(url.ignored);
  page.link = url.Link();
  if (page.link) {
    page.options.noDataDir = true;  // as the balancing runs: nothing is read or written
    gs::web::ShowPageNotice(gs::kLinkNotice);
    gs::Start();
    return 0;
  }
  page.options.dataDir = gs::kDataFolder;
  gs::WebTabOwner::Claim(false, &gs::Claimed);
  return 0;
}
