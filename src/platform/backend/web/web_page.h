#pragma once
// What the game says to the page around it (web/index.html) and what it reads
// from it. The page owns its elements; these only ask it.
#include <functional>
#include <string>
#include <vector>

namespace gs::web {

// The address's search part ("?seed=5&autoplay"), or empty.
std::string PageQuery();
// Takes the named parameters out of the address bar (history.replaceState),
// so a reload or a bookmark does not ask for them again.
void RemoveQueryParameters(const std::vector<std::string>& names);
// A plain message in place of the game, when it cannot start (no WebGL2).
void ShowPageMessage(const std::string& text);
// A small line over the game that stays, for something the player should
// know once (progress that will not be kept).
void ShowPageNotice(const std::string& text);
// The same line following the game's notice channel (platform/core/notices.h):
// while the game has a notice it shows that, and the standing one of
// ShowPageNotice again once it ends (an empty `text`); with neither the
// line is hidden.
void ShowGameNotice(const std::string& text);
// A screen over the game: a line of text and one button, whose press calls
// `pressed` (once). It stays until the press, or HidePageScreen(). For what
// stands between the player and the game: another tab plays it (PLAY HERE),
// a link's game is over or cannot be played (ShowOwnGameScreen).
void ShowPageScreen(const std::string& text, const std::string& button, std::function<void()> pressed);
void HidePageScreen();
// That screen with the button back to the player's own game: the page
// again, without address parameters.
void ShowOwnGameScreen(const std::string& text);
inline constexpr const char* kOwnGameButton = "PLAY YOUR OWN GAME";
// Asks the browser to keep the stored files when space runs short
// (navigator.storage.persist); it may ask the player, or decide alone.
void AskPersistentStorage();
// The first frame is on the canvas: the page takes its loading bar away.
void FirstFrameDrawn();

// The address's fragment ("#run=..."), or empty; and the page's own address
// without its search and fragment, for links that open it.
std::string PageFragment();
std::string PageAddress();
// Hands a link to the phone's share sheet (navigator.share), else copies it
// to the clipboard and says so in one line.
void Share(const std::string& link);
// A shared run is watched: the canvas takes the shape of the screen it was
// played on (width x height), with a "replay" label over it (its end is
// ShowOwnGameScreen's).
void ShowReplay(int width, int height);

}  // namespace gs::web
