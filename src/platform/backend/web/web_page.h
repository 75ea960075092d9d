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
// know (progress that will not be kept). Lines of different keys stand
// together; the same key replaces its line, and an empty text takes it away.
void ShowPageNotice(const std::string& text);
void SetPageNotice(const std::string& key, const std::string& text);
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

}  // namespace gs::web
