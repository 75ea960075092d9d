/*
 * Keeps track of the saved files that still have to reach the browser's storage, and writes them
 * in batches. SaveMade collects paths in `owed`; a Flush that DurableSync lets start moves them to
 * `writing`, and Written() then forgets them or puts them back. The state from Open's answer
 * decides whether saves count at all and, with the sync's failures, which notice shows. Everything
 * sits in one static Storage because the page's callbacks are plain functions with no user data.
 * Open comes first, since saves and flushes are ignored while the state is kClosed.
 */
#include "platform/backend/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <map>
#include <set>

#include "platform/backend/web/web_page.h"
#include "platform/backend/web/web_tab_owner.h"
#include "platform/core/log.h"
#include "platform/core/notices.h"
#include "platform/core/world.h"
#include "platform/files/durable_sync.h"

extern "C" {
void gemspire_web_store_open(const char* folder, int waitMs, void (*done)(int code));
void gemspire_web_store_reload(void (*done)(int ok));
void gemspire_web_store_write(const char* paths, void (*done)(int code));
}

namespace gs {

namespace {

constexpr const char* kNoticeKey = "storage";
constexpr const char* kLogPrefix = "Storage: ";

enum class State { kClosed, kWaiting, kOpen, kRefused };

struct Storage {
  State state = State::kClosed;
  Log* log = nullptr;
  Notices* notices = nullptr;
  DurableSync sync;
  std::set<std::string> owed;     // saved since the last write that took them
  std::set<std::string> writing;  // in the write under way
  std::map<std::string, std::function<void()>> watchers;
  std::function<void(WebStorage::Opened)> ready;
  std::function<void()> reloaded;
  std::string notice;  // shown now
};

Storage& TheStorage() {
  static Storage storage;
  return storage;
}

void Say(const std::string& line) {
  if (Storage& s = TheStorage(); s.log) s.log->Write(kLogPrefix + line);
}

// The storage's notice follows its state, said as it changes (once the
// world is there: Attach).
void UpdateNotice() {
  Storage& s = TheStorage();
  std::string notice;
  // The order ranks the causes: a refusal hides a missing answer, which hides a failing sync.
  if (s.state == State::kRefused)
    notice = WebStorage::kNotKept;
  else if (s.state == State::kWaiting)
    notice = WebStorage::kNotAnswering;
  else if (s.sync.Failing())
    notice = WebStorage::kFailing;
  // Before Attach there is no log, and the text is deliberately not remembered: Attach's own call
  // then still sees a difference and shows it. Log and notices are set together, so testing one
  // covers both.
  if (notice == s.notice || !s.log) return;
  // True when the notice channel holds a text of ours. kNotKept is not held there but stands on
  // the page's line, so it needs no Clear.
  const bool wasHeld = !s.notice.empty() && s.notice != WebStorage::kNotKept;
  s.notice = notice;
  if (s.state == State::kRefused) {
    // For good: a standing line under whatever the game says, the log line
    // as bug reports have always had it.
    if (wasHeld) s.notices->Clear(kNoticeKey);
    s.log->Write(notice);
    web::ShowPageNotice(notice);
  } else if (notice.empty()) {
    Say("saves reach the browser's storage again");
    s.notices->Clear(kNoticeKey);
  } else {
    s.notices->Hold(kNoticeKey, notice);
  }
}

void RunWatchers() {
  for (auto& [path, changed] : TheStorage().watchers) changed();
}

void Written(int code);

// Sends all owed paths as one newline-ended list. `writing` remembers them until Written(), while
// files saved in the meantime gather in `owed` for the next write.
void StartWrite() {
  Storage& s = TheStorage();
  s.writing = std::move(s.owed);
  // A moved-from set has no guaranteed content, so it is emptied explicitly.
  s.owed.clear();
  std::string paths;
  for (const std::string& path : s.writing) paths += path + "\n";
  gemspire_web_store_write(paths.c_str(), &Written);
}

void RetryDue(void*) {
  TheStorage().sync.RetryDue();
  WebStorage::Flush();
}

void Written(int code) {
  Storage& s = TheStorage();
  const bool ok = code == 1;
  // Merged, not assigned, because saves may have come in during the write: `writing` {a, b} and
  // `owed` {b, c} give {a, b, c}.
  if (!ok) s.owed.insert(s.writing.begin(), s.writing.end());
  s.writing.clear();
  if (code == 2) {
    // Another writer's copies are in the folder: merged and saved again,
    // they are owed, and go at once.
    Say("another tab wrote the stored progress; merging it");
    RunWatchers();
    s.sync.Request();
  }
  // Code 2 counts as a success here, although its files are owed again: the storage did answer, so
  // the retry wait for failures does not apply.
  const bool next = s.sync.Finished(ok || code == 2);
  UpdateNotice();
  if (s.sync.Waiting()) emscripten_async_call(&RetryDue, nullptr, s.sync.RetryDelayMs());
  // Ownership is asked again because another tab may have taken over while the write ran.
  if (next && WebTabOwner::Owns()) StartWrite();
}

void Loaded(int ok);

// Can run twice for one Open: first with a code other than 0 or 1 when the wait runs out, then
// with the late answer. `before` tells the two apart, so ready() is called only for the first.
void Opened(int code) {
  Storage& s = TheStorage();
  const State before = s.state;
  s.state = code == 1 ? State::kOpen : code == 0 ? State::kRefused : State::kWaiting;
  UpdateNotice();
  if (before == State::kWaiting) {
    // The late answer: the stored progress comes in under the game started
    // without it.
    if (s.state == State::kOpen) {
      RunWatchers();
      WebStorage::Flush();
    }
    return;
  }
  if (auto ready = std::move(s.ready)) {
    ready(s.state == State::kOpen      ? WebStorage::Opened::kLoaded
          : s.state == State::kRefused ? WebStorage::Opened::kRefused
                                       : WebStorage::Opened::kWaiting);
  }
}

// The watchers run even after a failed read. They come before done(), so that it finds the files
// merged, and before Flush, so that saves they make can go out with it.
void Loaded(int ok) {
  Storage& s = TheStorage();
  if (!ok) Say("the stored files could not be read again; keeping this tab's");
  RunWatchers();
  if (auto done = std::move(s.reloaded)) done();
  WebStorage::Flush();
}

}  // namespace

void WebStorage::Open(const std::string& folder, std::function<void(Opened)> ready) {
  TheStorage().ready = std::move(ready);
  // Qualified because inside WebStorage the plain name Opened means the nested enum, not the
  // callback above.
  gemspire_web_store_open(folder.c_str(), kOpenWaitMs, &gs::Opened);
}

void WebStorage::Attach(World& world) {
  TheStorage().log = &world.GetLog();
  TheStorage().notices = &world.System<Notices>();
  UpdateNotice();
}

void WebStorage::Watch(const std::string& path, std::function<void()> changed) {
  TheStorage().watchers[path] = std::move(changed);
}

void WebStorage::Reload(std::function<void()> done) {
  Storage& s = TheStorage();
  // With nothing to read from, done() still runs, at once and without the watchers, so a caller
  // waiting for it is not left hanging.
  if (s.state != State::kOpen) {
    if (done) done();
    return;
  }
  s.reloaded = std::move(done);
  gemspire_web_store_reload(&Loaded);
}

void WebStorage::SaveMade(const std::string& path) {
  Storage& s = TheStorage();
  // kWaiting passes: progress made before the storage answers is owed like any other.
  if (s.state == State::kRefused || s.state == State::kClosed) return;
  s.owed.insert(path);
  s.sync.Request();
}

void WebStorage::Flush(bool urgent) {
  Storage& s = TheStorage();
  if (s.state == State::kRefused || s.state == State::kClosed || !WebTabOwner::Owns()) return;
  if (s.sync.TakeStart(urgent)) StartWrite();
}

bool WebStorage::Kept() { return TheStorage().state != State::kRefused && TheStorage().state != State::kClosed; }

// Stricter than Kept(), which is already true in kWaiting: here the stored files must have been
// read too.
bool WebStorage::Durable() {
  const Storage& s = TheStorage();
  return s.state == State::kOpen && s.sync.Idle() && !s.sync.Failing();
}

}  // namespace gs
