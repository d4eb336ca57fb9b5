#pragma once
// Amounts of silver and gold as the panels say them, in the player's
// language: "900 silver and 1 gold", or one coin alone when the other is 0.
#include <string>

#include "core/TextFormat.h"

class LocalizedTable;

namespace PriceText {

// Both coins, leaving out a zero one (both zero: "0 silver").
std::string Price(const LocalizedTable& loc, int silver, int gold);
// What is missing to pay a price from a purse: only the coins that fall short.
std::string Missing(const LocalizedTable& loc, int silverHeld, int goldHeld, int silverPrice, int goldPrice);
// A purse after adding (or taking, when negative) an amount, never wrapping around.
int After(int held, int change);

}  // namespace PriceText
