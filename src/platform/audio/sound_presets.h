#pragma once
// Ready-made effect recipes on the synthesiser: short, bright and free of
// clicks at their ends. `variant` changes pitch and colour a little, so a set
// of variants can be picked at random without sounding mechanical.
#include <string>

#include "platform/audio/audio_clip.h"

namespace gs::sound_presets {

// An airy rising swish of band-limited noise (about 0.25 s).
AudioClipRef Whoosh(std::string name, int variant = 0);
// A short wooden click with a low knock under it (about 0.09 s).
AudioClipRef Click(std::string name, int variant = 0);
// A bell-like chime; each `step` is a note higher up a major scale (about 0.5 s).
AudioClipRef Chime(std::string name, int step = 0);
// A jingle of small bells: quick rising notes with sparkle (about 0.7 s).
AudioClipRef Jingle(std::string name, int variant = 0);
// A dull knock on wood with a creak after it (about 0.3 s).
AudioClipRef Knock(std::string name, int variant = 0);
// A bright little fanfare for an opening or a reward (about 0.9 s).
AudioClipRef Fanfare(std::string name, int variant = 0);
// A bright two-note coin ting (about 0.35 s).
AudioClipRef Coin(std::string name, int variant = 0);
// A short, soft tap for an interface button: a rounded high blip with a faint
// tick on its front and no knock under it (about 0.05 s).
AudioClipRef Tap(std::string name, int variant = 0);

}  // namespace gs::sound_presets
