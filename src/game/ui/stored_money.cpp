/*
 * Adds one to the stored "Money" count, holding at the largest int instead of overflowing.
 */
#include "game/ui/stored_money.h"

#include <limits>

namespace gs {

int AddMoney(Prefs& prefs) {
  const int money = prefs.GetInt("Money");
  const int next = money == std::numeric_limits<int>::max() ? money : money + 1;
  prefs.SetInt("Money", next);
  return next;
}

}  // namespace gs
