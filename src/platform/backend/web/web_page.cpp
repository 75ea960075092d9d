#include "platform/backend/web/web_page.h"

#include <cstdlib>

extern "C" {
char* gemspire_web_query();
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

}  // namespace

std::string PageQuery() {
  char* query = gemspire_web_query();
  std::string text = query ? query : "";
  std::free(query);
  return text;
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
void FirstFrameDrawn() { gemspire_web_first_frame(); }

}  // namespace gs::web
