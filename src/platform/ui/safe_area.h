#pragma once
// How far the system's own bars and cut-outs (a status bar, a notch, a home
// indicator) reach into the screen from each edge, in pixels. A backend reads
// them from its device (a browser from CSS env(safe-area-inset-*)); they are
// zero on the desktop. The interface keeps its widgets inside them.
namespace gs {

struct SafeAreaInsets {
  float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
  bool operator==(const SafeAreaInsets&) const = default;
};

}  // namespace gs
