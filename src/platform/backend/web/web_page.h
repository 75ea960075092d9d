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
// The same line following the game's notice channel (platform/core/notices.h):
// while the game has a notice it shows that, and the standing one of
// ShowPageNotice again once it ends (an empty `text`); with neither the
// line is hidden.
void ShowGameNotice(const std::string& text);
// The first frame is on the canvas: the page takes its loading bar away.
void FirstFrameDrawn();

}  // namespace gs::web
