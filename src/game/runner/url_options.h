#pragma once
// The page's address as the game's command line, for the browser:
// `?seed=5&level=3&skip-tutorial&autoplay` is `--seed 5 --level 3
// --skip-tutorial --autoplay`. Only the options that make sense on a page are
// taken (seed, level, levels, skip-tutorial, autoplay); they go through
// ParseRunnerOptions, so a bad value is refused with the same line as on the
// command line, and in a plain sentence for the visitor who followed the
// link. Other parameters (files, windows, a link's tracking tags) are ignored
// and listed, so the page can say so in its log.
#include <string>
#include <string_view>
#include <vector>

#include "game/runner/runner_options.h"

namespace gs {

struct UrlOptions {
  ParseResult parsed;
  std::vector<std::string> ignored;  // the names of the parameters not taken, in order
  std::vector<std::string> taken;    // the names of the game's parameters the address gave, in order
  // For a bad value, what is wrong in words for whoever followed the link
  // ("the level \"abc\" is not a whole number from 1 up"); parsed.error
  // holds the command line's line.
  std::string visitorError;
  // Any of the game's parameters given: a link, not the player's own game.
  bool Link() const { return !taken.empty(); }
};

// `query` is the address's search part, with or without its leading '?'.
// Names and values are percent-decoded ('+' is a space).
UrlOptions ParseUrlOptions(std::string_view query);

}  // namespace gs
