#pragma once
// The game on a page: opens a WebGL2 context on the page's canvas, installs
// the OpenAL sound (started by the first gesture, as browsers require), the
// vibration and the page's input, makes saves durable in IndexedDB, and asks
// the browser to call the frame loop once per display frame
// (requestAnimationFrame) with the wall time since the last. It returns at
// once: the browser calls us from then on, and we never block. While the page
// is hidden the browser calls nothing; the game pauses through the focus path
// and resumes where it was. A WebGL context the browser takes away pauses
// the game too, and the renderer rebuilds everything in the new one; the
// screen is held on while the game wants it (ScreenWake), and the back
// gesture is the game's back key.
//
// The data folder must be mounted first (WebStorage::Mount), and the app
// loads its first scene from WebOptions::startScene. Anything but kRunning
// (the reason logged) leaves the page to the app, to say why.
#include "platform/backend/web/web_options.h"

namespace gs {

class World;

enum class WebStart {
  kRunning,
  kNoWebGl2,     // the browser gives no WebGL2 context
  kNoShaders,    // the renderer's shaders do not build on this graphics driver
  kStartFailed,  // the app's startScene returned false
};

WebStart RunWeb(World& world, const WebOptions& options);

// Holds the running game still (this tab is no longer the player's: another
// took over) or lets it go on. Held, the browser calls no frame, so nothing
// is stepped, drawn or saved; the owed sync has started already. The game
// was paused by the focus path as the player left for the other tab.
void HoldWeb(bool held);

}  // namespace gs
