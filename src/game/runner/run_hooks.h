#pragma once
// What a front end that shows the game (the window, the page) hands its
// backend for one run, in one place so that both run a session alike: the
// session driver's four hooks around the backend's frame loop (the first
// scene started once the screen is known, the built-in player's input before
// each step, the stop conditions after it, the screenshots of screen states
// after each draw), the pause when the player leaves (not in a scripted run:
// nobody plays it by hand), the level in play kept as the player leaves, the
// command line's stand-ins for another device's screen and its screenshots of
// chosen frames, and a shared run watched on the screen it was played on.
#include "platform/backend/backend_options.h"

namespace gs {

class SessionDriver;

// The driver must outlive the backend's run. A front end adds its own
// settings afterwards (the window's size, the page's canvas), and may wrap a
// hook to do more around the driver's.
void SetRunHooks(SessionDriver& driver, BackendOptions& backend);

}  // namespace gs
