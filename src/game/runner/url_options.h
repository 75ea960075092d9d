#pragma once
// The page's address as the game's command line, for the browser:
// `?seed=5&level=3&skip-tutorial&autoplay` is `--seed 5 --level 3
// --skip-tutorial --autoplay`. Only the options that make sense on a page are
// taken (seed, level, levels, skip-tutorial, autoplay); they go through
// ParseRunnerOptions, so a bad value is refused with the same line as on the
// command line. Other parameters (files, windows, a link's tracking tags) are
// ignored and listed, so the page can say so in its log.
#include <string>
#include <string_view>
#include <vector>

#include "game/runner/runner_options.h"

namespace gs {

struct UrlOptions {
  ParseResult parsed;
  std::vector<std::string> ignored;  // the names of the parameters not taken, in order
};

// `query` is the address's search part, with or without its leading '?'.
// Names and values are percent-decoded ('+' is a space).
UrlOptions ParseUrlOptions(std::string_view query);

}  // namespace gs
