#pragma once
// The daily-rewards panel's pictures: what a day pays (coins, gems, both, or nothing), the
// day's card (gold for the big days), the glow of the day to claim, the gold border and the
// sparkle of a paying day.
#include <string_view>

#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

enum class DailyPiece { Coins, Gems, Both, Empty, Card, CardGold, Glow, Border, Burst };

struct DailyPieceName {
    DailyPiece piece;
    std::string_view name;
};

inline constexpr DailyPieceName kDailyPieces[] = {
    {DailyPiece::Coins, "daily_coins"}, {DailyPiece::Gems, "daily_gems"},     {DailyPiece::Both, "daily_both"},
    {DailyPiece::Empty, "daily_empty"}, {DailyPiece::Card, "daily_card"},     {DailyPiece::CardGold, "daily_card_gold"},
    {DailyPiece::Glow, "daily_glow"},   {DailyPiece::Border, "daily_border"}, {DailyPiece::Burst, "daily_burst"},
};

// Drawn at 100 pixels per unit like the rest of the interface.
Picture makeDailyPiece(DailyPiece piece, Rng& rng);

}  // namespace art
