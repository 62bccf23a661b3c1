#pragma once
// The contact tags the game's rules compare; no layers are used.
#include <string_view>

namespace nebula::tags {

inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kHelperDrone = "HelperDrone";
inline constexpr std::string_view kProjectile = "Projectile";
inline constexpr std::string_view kBonus = "Bonus";

}  // namespace nebula::tags
