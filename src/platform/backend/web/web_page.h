#pragma once
// What the game says to the page around it (web/index.html) and what it reads
// from it. The page owns its elements; these only ask it.
#include <string>

namespace gs::web {

// The address's search part ("?seed=5&autoplay"), or empty.
std::string PageQuery();
// A plain message in place of the game, when it cannot start (no WebGL2, an
// address it refuses).
void ShowPageMessage(const std::string& text);
// A small line over the game that stays, for something the player should
// know once (progress that will not be kept).
void ShowPageNotice(const std::string& text);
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
// played on (width x height), with a "replay" label over it; at its end, a
// screen with a button back to the player's own game, saying whether it
// ended as the run did. A run that cannot be watched shows `text` with that button.
void ShowReplay(int width, int height);
void ShowReplayEnd(bool endedAsPlayed);
void ShowReplayRefused(const std::string& text);

}  // namespace gs::web
