#include "platform/backend/web/web_page.h"

#include <cstdlib>

extern "C" {
char* gemspire_web_query();
void gemspire_web_page_message(const char* text);
void gemspire_web_page_notice(const char* text);
void gemspire_web_first_frame();
}

namespace gs::web {

std::string PageQuery() {
  char* query = gemspire_web_query();
  std::string text = query ? query : "";
  std::free(query);
  return text;
}

void ShowPageMessage(const std::string& text) { gemspire_web_page_message(text.c_str()); }
void ShowPageNotice(const std::string& text) { gemspire_web_page_notice(text.c_str()); }
void FirstFrameDrawn() { gemspire_web_first_frame(); }

}  // namespace gs::web
