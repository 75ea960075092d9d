/*
 * Remembers whether this tab is the player's and hands the page's answers to the callback of the
 * latest claim.
 */
#include "platform/backend/web/web_tab_owner.h"

extern "C" void gemspire_web_claim_tab(int takeOver, void (*answer)(int code));

namespace gs {

namespace {

struct Tab {
  bool owns = false;
  std::function<void(WebTabOwner::Answer)> answer;
};

Tab& TheTab() {
  static Tab tab;
  return tab;
}

// The callback is kept after the call, since a later kLost comes through it too. `owns` is set
// first, so the callback already sees the new Owns().
void Answered(int code) {
  Tab& tab = TheTab();
  tab.owns = code == 1;
  if (!tab.answer) return;
  tab.answer(code == 1   ? WebTabOwner::Answer::kGranted
             : code == 0 ? WebTabOwner::Answer::kBusy
                         : WebTabOwner::Answer::kLost);
}

}  // namespace

void WebTabOwner::Claim(bool takeOver, std::function<void(Answer)> answer) {
  TheTab().answer = std::move(answer);
  gemspire_web_claim_tab(takeOver ? 1 : 0, &Answered);
}

bool WebTabOwner::Owns() { return TheTab().owns; }

}  // namespace gs
