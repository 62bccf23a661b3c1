#pragma once
// The level map's pieces: round level nodes (ordinary and boss), the ring around the level
// to play next, the dots of the trail between levels and a small round count badge.
#include <string_view>

#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

enum class MapPiece { Node, BossNode, Halo, TrailDot, Badge };

struct MapPieceName {
    MapPiece piece;
    std::string_view name;
};

inline constexpr MapPieceName kMapPieces[] = {
    {MapPiece::Node, "map_node"},      {MapPiece::BossNode, "map_node_boss"}, {MapPiece::Halo, "map_halo"},
    {MapPiece::TrailDot, "map_trail"}, {MapPiece::Badge, "map_badge"},
};

// Drawn at 100 pixels per unit like the rest of the interface.
Picture makeMapPiece(MapPiece piece, Rng& rng);

}  // namespace art
