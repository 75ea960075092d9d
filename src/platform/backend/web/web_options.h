#pragma once
// What the app asks of the browser backend: what every backend is asked
// (BackendOptions) and the page's own settings.
#include <functional>
#include <string>

#include "platform/backend/backend_options.h"

namespace gs {

struct WebOptions : BackendOptions {
  std::string canvas = "#canvas";  // the page's canvas, as a CSS selector
  // Called once when the run is over (the app's finished hook, maxFrames, or
  // an error a frame threw, given in `error`), after the frame loop's Finish().
  std::function<void(int status, const std::string& error)> ended;
};

}  // namespace gs
