#pragma once
// The build indices of the game's scenes, the numbers every scene change uses.
namespace nebula::scenes {

inline constexpr int kSplash = 0;
inline constexpr int kHome = 1;      // the main menu (for now, the launcher)
inline constexpr int kGameplay = 2;

}  // namespace nebula::scenes
