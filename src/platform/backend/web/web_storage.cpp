#include "platform/backend/web/web_storage.h"

#include "platform/backend/web/web_page.h"
#include "platform/core/log.h"
#include "platform/store/durable_sync.h"

extern "C" {
void gemspire_web_mount(const char* folder, int waitMs, void (*done)(int kept));
void gemspire_web_sync(void (*done)(int ok));
}

namespace gs {

namespace {

struct Storage {
  bool mounted = false;
  bool kept = false;
  bool told = false;
  Log* log = nullptr;
  DurableSync sync;
  std::function<void(bool)> ready;
};

Storage& TheStorage() {
  static Storage storage;
  return storage;
}

void Tell() {
  Storage& s = TheStorage();
  if (s.told || !s.log) return;
  s.told = true;
  s.log->Write(WebStorage::kNotKept);
  web::ShowPageNotice(WebStorage::kNotKept);
}

void Synced(int ok) {
  Storage& s = TheStorage();
  if (!ok) Tell();
  if (s.sync.Finished(ok != 0)) gemspire_web_sync(&Synced);
}

void Mounted(int kept) {
  Storage& s = TheStorage();
  s.mounted = true;
  s.kept = kept != 0;
  if (!s.kept) Tell();
  if (auto ready = std::move(s.ready)) ready(s.kept);
}

}  // namespace

void WebStorage::Mount(const std::string& folder, std::function<void(bool kept)> ready) {
  TheStorage().ready = std::move(ready);
  gemspire_web_mount(folder.c_str(), kMountWaitMs, &Mounted);
}

void WebStorage::Attach(Log& log) {
  Storage& s = TheStorage();
  s.log = &log;
  if (s.mounted && !s.kept) Tell();
}

void WebStorage::SaveMade() {
  if (TheStorage().kept) TheStorage().sync.Request();
}

void WebStorage::Flush() {
  Storage& s = TheStorage();
  if (s.kept && s.sync.TakeStart()) gemspire_web_sync(&Synced);
}

bool WebStorage::Kept() { return TheStorage().kept; }

bool WebStorage::Durable() { return TheStorage().kept && TheStorage().sync.Idle(); }

}  // namespace gs
