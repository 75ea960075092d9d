// Bakes the interface font into the atlas file the renderer reads at start
// (FontAtlas::LoadBaked), so the game never bakes it itself:
//
//   bake_font_atlas OUT [FONT...]
//
// bakes the first of the FONT files that loads (by default the DejaVu Sans
// files the renderer would try) and writes OUT.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/gl/font_atlas.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bake_font_atlas OUT [FONT...]\n");
    return 2;
  }
  std::vector<std::string> fonts(argv + 2, argv + argc);
  if (fonts.empty()) fonts = gs::FontAtlas::DefaultFontPaths();
  gs::FontAtlas atlas;
  if (!atlas.Load(fonts)) {
    std::fprintf(stderr, "bake_font_atlas: none of the fonts loads (install fonts-dejavu-core)\n");
    return 1;
  }
  std::string error;
  if (!atlas.Save(argv[1], error)) {
    std::fprintf(stderr, "bake_font_atlas: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
