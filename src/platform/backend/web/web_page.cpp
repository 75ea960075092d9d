/*
 * Passes each request on to the page's C functions and turns the texts they return into
 * std::string. Two pieces of state are kept here: the two texts that compete for the notice line,
 * and the callback of the page screen's button. Each notice setter stores its own text, then the
 * line is worked out again from both, so the setters can be called in either order. The callback
 * stays on this side because the page is handed only a plain function pointer, OnPressed.
 */
#include "platform/backend/web/web_page.h"

#include <cstdlib>
#include <utility>

extern "C" {
char* gemspire_web_query();
char* gemspire_web_fragment();
char* gemspire_web_page_address();
void gemspire_web_share(const char* link);
void gemspire_web_replay(int width, int height);
void gemspire_web_remove_query(const char* names);
void gemspire_web_page_screen(const char* text, const char* button, void (*pressed)(void*), void* userData);
void gemspire_web_open_own_game();
void gemspire_web_persist_storage();
void gemspire_web_page_message(const char* text);
void gemspire_web_page_notice(const char* text);
void gemspire_web_first_frame();
}

namespace gs::web {

namespace {

struct NoticeLine {
  std::string standing;  // ShowPageNotice's
  std::string game;      // the notice channel's, shown over the standing one
};

NoticeLine& TheNoticeLine() {
  static NoticeLine line;
  return line;
}

void ShowNoticeLine() {
  const NoticeLine& line = TheNoticeLine();
  gemspire_web_page_notice((line.game.empty() ? line.standing : line.game).c_str());
}

// The screen's press; one screen stands at a time.
std::function<void()>& Pressed() {
  static std::function<void()> pressed;
  return pressed;
}

// The callback is moved into a local before it is called, so it can put up another screen through
// ShowPageScreen without destroying the function that is still running.
void OnPressed(void*) {
  if (auto pressed = std::move(Pressed())) pressed();
}

// Takes over a malloc'ed text: the copy is made before the buffer is freed, and null gives an
// empty string.
std::string Taken(char* text) {
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

}  // namespace

std::string PageQuery() { return Taken(gemspire_web_query()); }
std::string PageFragment() { return Taken(gemspire_web_fragment()); }
std::string PageAddress() { return Taken(gemspire_web_page_address()); }
void Share(const std::string& link) { gemspire_web_share(link.c_str()); }
void ShowReplay(int width, int height) { gemspire_web_replay(width, height); }

// The names cross as one string, each ended by a newline: {"seed", "autoplay"} becomes
// "seed\nautoplay\n".
void RemoveQueryParameters(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += name + "\n";
  gemspire_web_remove_query(lines.c_str());
}

void ShowPageMessage(const std::string& text) { gemspire_web_page_message(text.c_str()); }
void ShowPageNotice(const std::string& text) {
  TheNoticeLine().standing = text;
  ShowNoticeLine();
}

void ShowGameNotice(const std::string& text) {
  TheNoticeLine().game = text;
  ShowNoticeLine();
}

void ShowPageScreen(const std::string& text, const std::string& button, std::function<void()> pressed) {
  Pressed() = std::move(pressed);
  gemspire_web_page_screen(text.c_str(), button.c_str(), &OnPressed, nullptr);
}

void HidePageScreen() {
  // Dropping the callback as well means that a press arriving after the screen was hidden does
  // nothing.
  Pressed() = nullptr;
  gemspire_web_page_screen(nullptr, nullptr, &OnPressed, nullptr);
}

void ShowOwnGameScreen(const std::string& text) {
  ShowPageScreen(text, kOwnGameButton, [] { gemspire_web_open_own_game(); });
}

void AskPersistentStorage() { gemspire_web_persist_storage(); }
void FirstFrameDrawn() { gemspire_web_first_frame(); }

}  // namespace gs::web
