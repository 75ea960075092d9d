// The value routines of LerpFunctions: alpha fades, volume, fill amount, font
// size, the size-delta width and the counting label. The time-driven ones share one
// stepper over a single float of a component; the fades touch alpha only, so a
// tint that someone else applies during a fade survives it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/tween/lerp_functions.h"
#include "game/tween/tween_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace gs {

namespace {

// The end test of a value tween, run on the value read back before each step.
struct Until {
  enum Kind { AtMost, AtLeast, Near } kind;
  float bound;
  float tolerance = 0.f;
  bool Holds(float v) const {
    switch (kind) {
      case AtMost:
        return v <= bound;
      case AtLeast:
        return v >= bound;
      case Near:
        return std::fabs(v - bound) <= tolerance;
    }
    return true;
  }
};

struct Alpha {
  template <class T>
  static float Get(const T& t) {
    return t.color.a;
  }
  template <class T>
  static void Set(T& t, float v) {
    t.color.a = v;
  }
};
struct Volume {
  static float Get(const AudioSource& s) { return s.volume; }
  static void Set(AudioSource& s, float v) { s.volume = v; }
};
struct Fill {
  static float Get(const Image& i) { return i.fillAmount; }
  static void Set(Image& i, float v) { i.fillAmount = v; }
};
struct FontSize {
  static float Get(const Text& t) { return t.fontSize; }
  static void Set(Text& t, float v) { t.fontSize = v; }
};

template <class Field, class T>
Task TweenValue(ComponentRef<T> target, float to, float time, Until until) {
  T* t = target.get();
  if (!t) co_return;
  const float start = Field::Get(*t);
  tween::Progress progress(time);
  while ((t = target.get())) {
    if (until.Holds(Field::Get(*t))) break;
    progress.Advance();
    Field::Set(*t, tween::Lerp(start, to, progress.F()));
    co_await NextFrame{};
  }
}

}  // namespace

Task LerpFunctions::smoothChangeSizeDelta(ComponentRef<RectTransform> obj, float to, float speed, float accuracy) {
  const float c = std::clamp(speed, 0.f, 1.f);
  RectTransform* r;
  while ((r = obj.get())) {
    const glm::vec2 size = r->sizeDelta;
    if (std::fabs(size.x - to) <= accuracy) break;
    r->sizeDelta = {tween::Lerp(size.x, to, c), size.y};
    co_await NextFrame{};
  }
}

Task LerpFunctions::smoothAudioFloat(ComponentRef<AudioSource> start, float end, float time) {
  return TweenValue<Volume>(start, end, time, {Until::Near, end, 0.01f});
}

Task LerpFunctions::smoothFloat(float start, float end, float time) {
  tween::Progress progress(time);
  float value = start;
  while (std::fabs(value - end) > 0.01f) {
    progress.Advance();
    value = tween::Lerp(start, end, progress.F());
    co_await NextFrame{};
  }
}

Task LerpFunctions::smoothFillAmount(ComponentRef<Image> img, float am, float time) {
  return TweenValue<Fill>(img, am, time, {Until::Near, am, 0.001f});
}

Task LerpFunctions::fontSizeByTime(ComponentRef<Text> text, float to, float time) {
  return TweenValue<FontSize>(text, to, time, {Until::Near, to, 0.f});
}

Task LerpFunctions::alphaToZero(ComponentRef<Image> s, float time) {
  return TweenValue<Alpha>(s, 0.f, time, {Until::AtMost, 0.f});
}

Task LerpFunctions::alphaToOne(ComponentRef<Image> s, float time) {
  return TweenValue<Alpha>(s, 1.f, time, {Until::AtLeast, 1.f});
}

Task LerpFunctions::fromAlphaToAlpha(ComponentRef<Image> s, float /*from*/, float to, float time) {
  DebugLog("from alpha to alpha");
  co_await TweenValue<Alpha>(s, to, time, {Until::Near, to, 0.01f});
}

Task LerpFunctions::alphaToZeroRaw(ComponentRef<RawImage> s, float time, float limit) {
  return TweenValue<Alpha>(s, limit, time, {Until::AtMost, limit});
}

Task LerpFunctions::alphaToOneRaw(ComponentRef<RawImage> s, float time) {
  return TweenValue<Alpha>(s, 1.f, time, {Until::AtLeast, 1.f});
}

Task LerpFunctions::alphaToZeroSprite(ComponentRef<SpriteRenderer> s, float time) {
  return TweenValue<Alpha>(s, 0.f, time, {Until::AtMost, 0.f});
}

Task LerpFunctions::alphaToOneSprite(ComponentRef<SpriteRenderer> s, float time) {
  return TweenValue<Alpha>(s, 1.f, time, {Until::AtLeast, 1.f});
}

Task LerpFunctions::alphaToFloatSprite(ComponentRef<SpriteRenderer> s, float dest, float time) {
  return TweenValue<Alpha>(s, dest, time, {Until::AtLeast, dest});
}

Task LerpFunctions::alphaToZeroText(ComponentRef<Text> s, float time) {
  return TweenValue<Alpha>(s, 0.f, time, {Until::AtMost, 0.f});
}

Task LerpFunctions::alphaToOneText(ComponentRef<Text> s, float time) {
  return TweenValue<Alpha>(s, 1.f, time, {Until::AtLeast, 1.f});
}

// Counts in steps of a tenth of the remaining gap plus one, snapping the last
// step of two onto the target. Worked in 64 bits so that a gap across the whole
// int range cannot overflow.
Task LerpFunctions::smoothNumberChange(ObjectRef t, int from, int to, int /*speed*/) {
  GameObject* o = t.get();
  if (!o) co_return;
  Text* label = o->GetComponent<Text>();
  if (!label) co_return;
  int64_t shown = from;
  const int64_t target = to;
  while (t.get() && shown != target) {
    const int64_t k = (target > shown ? target - shown : shown - target) / 10 + 1;
    shown += target < shown ? -k : k;
    if (std::llabs(target - shown) < 2) shown = target;
    label->text = std::to_string(shown);
    co_await NextFrame{};
  }
}

}  // namespace gs
