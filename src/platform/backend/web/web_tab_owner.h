#pragma once
// Which of the page's tabs is the player's: one at a time, the only one that
// plays and writes the stored files (WebStorage asks Owns() before every
// write). Phones keep old tabs for weeks; two that both wrote would each put
// their own copy of the progress over the other's.
//
// A tab claims at its start and gets kGranted, or kBusy while another tab
// holds it: the page then shows "Gemspire is open in another tab" with PLAY
// HERE, which claims again with takeOver. The tab taken from hears kLost
// (the moment it runs again, if it sleeps in the background), stops, and
// shows that screen itself. Web Locks (navigator.locks, with steal) where
// the browser has them; else a lease in localStorage renewed every second
// (web_library.js says how). Where neither can be had, every tab is granted.
#include <functional>

namespace gs {

class WebTabOwner {
 public:
  enum class Answer { kGranted, kBusy, kLost };

  // `answer` hears this claim's kGranted or kBusy, and any later kLost.
  static void Claim(bool takeOver, std::function<void(Answer)> answer);
  static bool Owns();
};

}  // namespace gs
