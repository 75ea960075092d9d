/*
 * Keeps a list of player notices, timed or held by key, and shows the text of the last entry. Post
 * and Hold send the line out through Say, then Changed compares the last entry with shown_ and
 * tells the listener only on a difference. OnFrameEnd drops timed entries, so expiry depends on it
 * being called.
 */
#include "platform/core/notices.h"

#include <algorithm>
#include <cmath>

namespace gs {

Notices::Notices(World& world) : world_(world) {}

void Notices::Say(std::string_view text, std::string_view detail) {
  std::string line(text);
  if (!detail.empty()) line += " (" + std::string(detail) + ")";
  if (echo_) {
    world_.GetLog().Write(line);
    echo_(line);
  } else {
    world_.GetLog().Show(line);
  }
}

void Notices::Post(std::string_view text, std::string_view detail) {
  Say(text, detail);
  const auto shownTicks = static_cast<int64_t>(std::lround(kShownSeconds * World::kFramesPerSecond));
  entries_.push_back({{}, std::string(text), world_.NowTick() + shownTicks});
  // Only posted entries count towards the limit, so held ones are never pushed out; a 17th posted
  // entry removes the first with an empty key, which is the oldest.
  size_t posted = 0;
  for (const Entry& e : entries_) posted += e.key.empty();
  if (posted > kMaxKept) {
    auto oldest = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.key.empty(); });
    entries_.erase(oldest);
  }
  Changed();
}

void Notices::Hold(std::string_view key, std::string_view text, std::string_view detail) {
  auto held = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (held != entries_.end()) {
    if (held->text == text) return;
    // Replaced in place: a newer notice stays the one shown.
    held->text = text;
  } else {
    entries_.push_back({std::string(key), std::string(text), -1});
  }
  Say(text, detail);
  Changed();
}

void Notices::Clear(std::string_view key) {
  const auto before = entries_.size();
  std::erase_if(entries_, [&](const Entry& e) { return !e.key.empty() && e.key == key; });
  if (entries_.size() != before) Changed();
}

bool Notices::Holding(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.key.empty() && e.key == key; });
}

const std::string& Notices::Current() const { return shown_; }

std::vector<std::string> Notices::Live() const {
  std::vector<std::string> texts;
  for (const Entry& e : entries_) texts.push_back(e.text);
  return texts;
}

void Notices::SetListener(std::function<void(const std::string&)> listener) {
  listener_ = std::move(listener);
  // A late listener gets the current line at once.
  if (listener_ && !shown_.empty()) listener_(shown_);
}

void Notices::OnFrameEnd(World& world) {
  const int64_t now = world.NowTick();
  const auto before = entries_.size();
  // An entry still shows on its untilTick: with 100, it goes at tick 101. Held entries, at -1, are
  // skipped.
  std::erase_if(entries_, [now](const Entry& e) { return e.untilTick >= 0 && e.untilTick < now; });
  if (entries_.size() != before) Changed();
}

void Notices::Changed() {
  const std::string& now = entries_.empty() ? std::string() : entries_.back().text;
  if (now == shown_) return;
  shown_ = now;
  ++version_;
  if (listener_) listener_(shown_);
}

}  // namespace gs
