/*
 * Words amounts of silver and gold in the player's language and works out what a purse lacks for a
 * price, with all sums going through purse::Add.
 */
#include "city/PriceText.h"

#include <algorithm>

#include "core/LocalizedTable.h"
#include "core/Purse.h"

namespace PriceText {

std::string Price(const LocalizedTable& loc, int silver, int gold) {
    const textformat::NumberStyle style = textformat::NumberStyle::From(loc);
    std::string s = textformat::FillIn(loc.TextOr(TextTables::UI, "PriceSilver", "{n} silver"),
                                       {{"n", textformat::Grouped(silver, style)}});
    std::string g = textformat::FillIn(loc.TextOr(TextTables::UI, "PriceGold", "{n} gold"),
                                       {{"n", textformat::Grouped(gold, style)}});
    if (gold == 0) return s;
    if (silver == 0) return g;
    return textformat::FillIn(loc.TextOr(TextTables::UI, "PriceBoth", "{silver} and {gold}"), {{"silver", s}, {"gold", g}});
}

std::string Missing(const LocalizedTable& loc, int silverHeld, int goldHeld, int silverPrice, int goldPrice) {
    // A price of 900 with 250 held leaves 650; with 1000 held the result is -100, cut to 0. A
    // negative purse counts as 0, so it cannot raise the amount missing.
    int silver = std::max(0, After(silverPrice, -std::max(0, silverHeld)));
    int gold = std::max(0, After(goldPrice, -std::max(0, goldHeld)));
    return Price(loc, silver, gold);
}

int After(int held, int change) { return purse::Add(held, change); }

}  // namespace PriceText
