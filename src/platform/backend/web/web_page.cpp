#include "platform/backend/web/web_page.h"

#include <cstdlib>

extern "C" {
char* gemspire_web_query();
char* gemspire_web_fragment();
char* gemspire_web_page_address();
void gemspire_web_share(const char* link);
void gemspire_web_replay(int width, int height);
void gemspire_web_replay_end(int endedAsPlayed);
void gemspire_web_replay_refused(const char* text);
void gemspire_web_page_message(const char* text);
void gemspire_web_page_notice(const char* text);
void gemspire_web_first_frame();
}

namespace gs::web {

namespace {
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
void ShowReplayEnd(bool endedAsPlayed) { gemspire_web_replay_end(endedAsPlayed ? 1 : 0); }
void ShowReplayRefused(const std::string& text) { gemspire_web_replay_refused(text.c_str()); }

void ShowPageMessage(const std::string& text) { gemspire_web_page_message(text.c_str()); }
void ShowPageNotice(const std::string& text) { gemspire_web_page_notice(text.c_str()); }
void FirstFrameDrawn() { gemspire_web_first_frame(); }

}  // namespace gs::web
