#pragma once
// Short names for writing hull design tables, one ship part to a line.
#include <numbers>
#include <vector>

#include "art/Geometry.h"
#include "art/HullPainter.h"

namespace art::hullshorthand {

using P = std::vector<Vec2>;
inline constexpr PartRole W = PartRole::Wing;
inline constexpr PartRole H = PartRole::Hull;
inline constexpr PartRole A = PartRole::Accent;
inline constexpr PartRole D = PartRole::Dark;
inline constexpr Symmetry M = Symmetry::Mirror;
inline constexpr Symmetry Pr = Symmetry::Pair;
inline constexpr Symmetry S = Symmetry::Single;
inline constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace art::hullshorthand
