/*
 * Compile-time colour constants written as red, green, blue hex literals and shared by the
 * painters, which derive highlights and shadows from them with shade, mix and withAlpha.
 */
#pragma once
// The game's one palette: deep space blues and purples, neon accents, warm food tones.
#include "art/Color.h"

namespace art::palette {

// Space
inline constexpr Color void_ = hex(0x05071A);
inline constexpr Color night = hex(0x0B1030);
inline constexpr Color navy = hex(0x141A4A);
inline constexpr Color indigo = hex(0x24206A);
inline constexpr Color purple = hex(0x3D1E6D);
inline constexpr Color plum = hex(0x5B2A86);
// Near-black blue: the dark disc behind a pickup badge, and at low alpha the bowl of a planet's
// crater.
inline constexpr Color outline = hex(0x080A1E);

// Neon accents
inline constexpr Color cyan = hex(0x35F0FF);
inline constexpr Color sky = hex(0x4AA8FF);
inline constexpr Color magenta = hex(0xFF3DBE);
inline constexpr Color pink = hex(0xFF7AD9);
inline constexpr Color violet = hex(0xA46BFF);
inline constexpr Color lime = hex(0x9BFF3D);
// Doubles as the fallback in the pickup colour switch, so the helper drone badge takes it.
inline constexpr Color teal = hex(0x2EE6B0);
inline constexpr Color yellow = hex(0xFFE45C);
// Shared by the power pickup, the enemy bullet and two planet atmospheres, so a change here shifts
// them all.
inline constexpr Color orange = hex(0xFF9A2E);
inline constexpr Color red = hex(0xFF3B5C);
// Used at full strength for the core of bolts and at low alpha for gloss and crater lips.
inline constexpr Color white = hex(0xFFFFFF);

// Hull metals
inline constexpr Color steelLight = hex(0xD7E0FA);
inline constexpr Color steel = hex(0x8F9CCB);
inline constexpr Color steelDark = hex(0x3E4678);

// Food
inline constexpr Color pattyDark = hex(0x4A200F);
inline constexpr Color patty = hex(0x8A4322);
inline constexpr Color pattyLight = hex(0xB8673A);
inline constexpr Color mayo = hex(0xFFF4C8);
inline constexpr Color mayoShadow = hex(0xE8CF85);
inline constexpr Color bun = hex(0xE9A24C);
inline constexpr Color bunDark = hex(0xB86B25);
inline constexpr Color sesame = hex(0xFFF1CF);
inline constexpr Color lettuce = hex(0x6BD64A);
inline constexpr Color cheese = hex(0xFFC83A);
inline constexpr Color tomato = hex(0xFF5040);

// UI
inline constexpr Color gold = hex(0xFFC93C);
inline constexpr Color goldDark = hex(0xC0761A);
inline constexpr Color green = hex(0x3BDB6B);
inline constexpr Color greenDark = hex(0x13803A);
inline constexpr Color alarm = hex(0xF0334F);
inline constexpr Color alarmDark = hex(0x8A1430);

} // namespace art::palette
