/*
 * Reads the coin count, raises it by one and writes it back.
 */
#include "game/progress/stored_money.h"

#include <limits>

#include "game/progress/pref_keys.h"

namespace gs {

int AddMoney(Prefs& prefs) {
  const int money = prefs.GetInt(pref_keys::kMoney);
  // Tested before adding, since signed overflow is undefined.
  const int next = money == std::numeric_limits<int>::max() ? money : money + 1;
  prefs.SetInt(pref_keys::kMoney, next);
  return next;
}

}  // namespace gs
