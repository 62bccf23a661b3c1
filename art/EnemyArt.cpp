/*
 * Builds the enemy pictures from a planet and a variant. The planet alone picks the colours, and
 * the two together pick one hull design. makeEnemy clamps both, paints the hull nose-up, adds
 * outline and glow, and turns the finished canvas upside down. The designs therefore use the same
 * nose-up coordinates as the player drones, with small y at the front.
 */
#include "art/EnemyArt.h"

#include <algorithm>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/HullPainter.h"
#include "art/HullShorthand.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

// Planets outside the cases get the last set of colours, so this is usable without clamping.
// Values go into HullColors by position, and makeEnemy also takes the glow colour from the canopy
// entry.
HullColors enemyColors(int planet) {
    using namespace palette;
    switch (planet) {
    case 0: return {hex(0xE0485E), hex(0x6A1030), orange, orange, yellow};   // crimson hive
    case 1: return {hex(0x78D84A), hex(0x1F5E2A), hex(0xD8FF3D), lime, magenta}; // toxic swarm
    case 2: return {hex(0xE8923A), hex(0x5E2410), yellow, orange, red};     // ember raiders
    case 3: return {hex(0xB58CFF), hex(0x3B1E7A), pink, magenta, hex(0xFF2F6D)}; // void crystals
    default: return {hex(0xD6ECFF), hex(0x2D5A8A), cyan, sky, red};         // frost machines
    }
}

namespace {

using namespace hullshorthand;

HullDesign enemyDesign(int planet, int variant) {
    HullDesign d;
    // Set before the switch so that every enemy gets the eye; the cases choose just its place and
    // size.
    d.canopyStyle = CanopyStyle::Eye;
    // Three designs per planet in a row: planet 2, variant 1 is case 7. The 3 has to equal
    // kEnemiesPerPlanet. With four variants, planet 0's fourth would show planet 1's first design.
    switch (planet * 3 + variant) {
    case 0: // hive drone: mandibles and a round abdomen
        // The dark bands stay within the body: the upper one ends at x 12, where the body is about
        // 14 wide. Widening them past the body would make them stick out over the wings.
        d.parts = {{W, M, P{{6, 36}, {30, 26}, {44, 34}, {40, 48}, {24, 56}, {8, 58}}},
                   {H, Pr, P{{10, 2}, {17, 8}, {17, 24}, {9, 34}, {6, 28}, {11, 18}}},
                   {H, M, P{{0, 16}, {10, 22}, {15, 40}, {13, 62}, {6, 76}, {0, 80}}},
                   {D, M, P{{0, 48}, {12, 50}, {11, 54}, {0, 52}}},
                   {D, M, P{{0, 60}, {10, 62}, {9, 66}, {0, 64}}}};
        d.engines = {{{0, 79}, 3.5f}};
        d.canopy = {0, 31};
        d.canopySize = {7, 3.5f};
        d.lights = {{40, 44}};
        break;
    case 1: // stinger
        // The second part repeats the wing tip (40, 8) as one of its corners, so a change to the
        // tip has to be made in both.
        d.parts = {{W, M, P{{6, 30}, {40, 8}, {36, 30}, {48, 46}, {28, 52}, {8, 66}}},
                   {A, Pr, P{{34, 14}, {40, 8}, {38, 22}}},
                   {H, M, P{{0, 2}, {6, 14}, {10, 40}, {9, 66}, {4, 84}, {0, 88}}},
                   {D, M, P{{0, 50}, {9, 52}, {9, 56}, {0, 54}}}};
        d.engines = {{{0, 86}, 3.5f}};
        d.canopy = {0, 26};
        d.canopySize = {5, 3};
        d.lights = {{46, 46}};
        break;
    case 2: // brood carrier: heavy carapace, claws
        // The claw reaches x 52, past the usual 50. At makeEnemy's scale that is 48 + 52 * 0.88,
        // about 93.8, still inside the 96 pixel canvas.
        d.parts = {{W, M, P{{10, 20}, {42, 30}, {48, 50}, {44, 70}, {26, 78}, {10, 76}}},
                   {A, Pr, P{{44, 46}, {52, 54}, {45, 60}}},
                   {H, Pr, P{{16, 0}, {24, 6}, {26, 22}, {18, 32}, {13, 22}, {19, 12}}},
                   {H, M, P{{0, 10}, {14, 18}, {20, 40}, {18, 66}, {8, 82}, {0, 84}}},
                   {D, M, P{{0, 44}, {16, 48}, {15, 52}, {0, 50}}},
                   {D, M, P{{0, 58}, {15, 62}, {14, 66}, {0, 64}}}};
        d.engines = {{{8, 82}, 3.5f}};
        d.canopy = {0, 28};
        d.canopySize = {9, 4};
        d.lights = {{34, 68}};
        break;
    case 3: // spiked saucer
        // The disc's radius of 30 equals the star's inner radius, so just the spikes show beyond
        // it. This design sets no engines or lights.
        d.parts = {{W, S, starPolygon({0, 48}, 46, 30, 10, kPi / 10)},
                   {H, S, ellipsePoints({0, 48}, 30, 30, 32)},
                   {D, S, ellipsePoints({0, 48}, 17, 17, 28)},
                   {A, Pr, P{{20, 30}, {26, 36}, {24, 38}, {18, 32}}}};
        d.canopy = {0, 48};
        d.canopySize = {11, 6};
        break;
    case 4: // spore pod with ragged fins
        d.parts = {{W, M, P{{6, 20}, {30, 6}, {26, 28}, {42, 42}, {30, 54}, {42, 74}, {14, 70}, {6, 82}}},
                   {H, M, P{{0, 8}, {14, 18}, {20, 40}, {16, 64}, {0, 78}}},
                   {A, Pr, P{{9, 36}, {12, 36}, {11, 62}, {8, 62}}}};
        d.engines = {{{0, 77}, 4}};
        d.canopy = {0, 26};
        d.canopySize = {6, 5};
        // Each light sits just inside a fin tip, (42, 74) and (30, 6), and should follow it when
        // the fin changes.
        d.lights = {{40, 72}, {28, 8}};
        break;
    case 5: // thorn cruiser
        d.parts = {{W, M, P{{8, 14}, {20, 0}, {22, 20}, {44, 24}, {34, 40}, {49, 58}, {30, 62}, {20, 88}, {8, 78}}},
                   {H, M, P{{0, 0}, {8, 14}, {14, 44}, {12, 76}, {0, 88}}},
                   {A, Pr, P{{14, 38}, {30, 44}, {14, 50}}}};
        d.engines = {{{6, 86}, 3}};
        d.canopy = {0, 22};
        d.canopySize = {5, 4};
        d.lights = {{47, 57}};
        break;
    case 6: // blade dart
        d.parts = {{W, M, P{{4, 20}, {30, 50}, {46, 80}, {24, 68}, {6, 72}}},
                   {A, Pr, P{{18, 42}, {42, 74}, {38, 75}, {16, 48}}},
                   {H, M, P{{0, 0}, {6, 20}, {10, 52}, {8, 76}, {0, 82}}}};
        d.engines = {{{0, 81}, 4}};
        d.canopy = {0, 38};
        d.canopySize = {4, 3};
        break;
    case 7: // scythe: blades hooked forward
        // The hooked tip at y 2 is 12 units ahead of the body's nose at y 14, so the blades lead.
        d.parts = {{W, M, P{{8, 50}, {26, 40}, {36, 22}, {38, 2}, {48, 20}, {45, 44}, {28, 62}, {10, 70}}},
                   {A, Pr, P{{38, 3}, {47, 18}, {42, 22}}},
                   {H, M, P{{0, 14}, {8, 30}, {12, 56}, {8, 78}, {0, 82}}}};
        d.engines = {{{5, 80}, 3.5f}};
        d.canopy = {0, 36};
        d.canopySize = {5, 3};
        break;
    case 8: // anvil gunboat
        d.parts = {{W, M, P{{12, 24}, {46, 14}, {49, 30}, {40, 44}, {46, 62}, {30, 80}, {12, 80}}},
                   {H, Pr, P{{26, 0}, {33, 0}, {33, 24}, {26, 24}}},
                   {A, Pr, P{{28, 46}, {44, 40}, {42, 48}, {28, 54}}},
                   {H, M, P{{0, 6}, {14, 14}, {18, 50}, {16, 78}, {0, 88}}}};
        // The second engine lies on the wing's trailing edge, which runs along y 80 from x 12 to x
        // 30.
        d.engines = {{{8, 86}, 4}, {{26, 80}, 3.5f}};
        d.canopy = {0, 26};
        d.canopySize = {8, 3.5f};
        break;
    case 9: // diamond
        d.parts = {{W, Pr, P{{30, 28}, {47, 40}, {40, 60}, {28, 50}}},
                   {H, M, P{{0, 2}, {30, 44}, {0, 94}}},
                   {A, M, P{{0, 12}, {14, 40}, {0, 46}}},
                   {W, M, P{{0, 56}, {12, 50}, {0, 80}}}};
        d.canopy = {0, 46};
        d.canopySize = {6, 5};
        break;
    case 10: // four-point star crystal
        // The smaller star is turned by kPi / 4, half of the quarter turn between its points, so
        // its points fall between those of the larger one.
        d.parts = {{W, S, starPolygon({0, 48}, 34, 12, 4, kPi / 4)},
                   {H, S, starPolygon({0, 48}, 47, 14, 4)},
                   {A, S, regularPolygon({0, 48}, 12, 4)}};
        d.canopy = {0, 48};
        d.canopySize = {5, 5};
        break;
    case 11: // shard cluster
        d.parts = {{W, M, P{{6, 10}, {22, 0}, {26, 28}, {44, 14}, {40, 46}, {50, 64}, {28, 66}, {16, 90}, {6, 76}}},
                   {H, M, P{{0, 4}, {14, 30}, {16, 60}, {0, 86}}},
                   {A, M, P{{0, 16}, {9, 34}, {0, 40}}}};
        d.engines = {{{6, 80}, 3}};
        d.canopy = {0, 52};
        d.canopySize = {7, 4};
        break;
    case 12: // cube drone with side guns
        // The side blocks begin at x 28 and the body ends at x 26, which leaves a 2 unit slit
        // between them.
        d.parts = {{W, Pr, P{{28, 16}, {37, 16}, {37, 62}, {28, 62}}},
                   {A, Pr, P{{28, 8}, {37, 8}, {37, 16}, {28, 16}}},
                   {H, M, P{{0, 14}, {26, 14}, {26, 72}, {0, 72}}},
                   {D, M, P{{0, 54}, {18, 54}, {18, 58}, {0, 58}}}};
        d.engines = {{{14, 74}, 4}};
        d.canopy = {0, 38};
        d.canopySize = {13, 4};
        break;
    case 13: // ring walker
        // The spokes run from x 14 to x 34, so they start inside the hub of radius 18 and end
        // beyond the inner circle of radius 31. Resizing either circle means checking that the
        // spokes still bridge the space.
        d.parts = {{W, S, ellipsePoints({0, 48}, 42, 42, 40)},
                   {D, S, ellipsePoints({0, 48}, 31, 31, 36)},
                   {A, Pr, P{{14, 45}, {34, 43}, {34, 53}, {14, 51}}},
                   {A, S, P{{-4, 14}, {4, 14}, {4, 30}, {-4, 30}}},
                   {H, S, ellipsePoints({0, 48}, 18, 18, 28)}};
        d.canopy = {0, 48};
        d.canopySize = {8, 8};
        d.lights = {{40, 48}};
        break;
    // Reached for planet 4, variant 2, and for any number no case names, so a sixth planet would
    // show this design until it gets its own cases.
    default: // fortress
        // The gun barrels end at y 22 and the wing begins at y 20; the 2 units of overlap keep
        // them attached.
        d.parts = {{W, M, P{{10, 20}, {48, 20}, {48, 50}, {36, 66}, {10, 70}}},
                   {H, Pr, P{{29, 0}, {36, 0}, {36, 22}, {29, 22}}},
                   {H, Pr, P{{41, 4}, {46, 4}, {46, 22}, {41, 22}}},
                   {D, Pr, P{{22, 38}, {44, 38}, {44, 42}, {22, 42}}},
                   {D, Pr, P{{22, 46}, {42, 46}, {40, 50}, {22, 50}}},
                   {H, M, P{{0, 4}, {16, 10}, {20, 40}, {16, 78}, {0, 86}}}};
        d.engines = {{{8, 85}, 4}, {{30, 66}, 4}};
        d.canopy = {0, 30};
        d.canopySize = {9, 4};
        break;
    }
    return d;
}

} // namespace

Picture makeEnemy(int planet, int variant, Rng& rng) {
    // Out-of-range input is clamped, not refused: planet -1 draws planet 0. The clamped values
    // serve both tables, so shape and colours agree.
    const int p = std::clamp(planet, 0, kPlanetCount - 1);
    const int v = std::clamp(variant, 0, kEnemiesPerPlanet - 1);
    constexpr int size = 96;
    const HullColors k = enemyColors(p);
    Canvas c(size, size);
    // The scale of 0.88 turns 100 design units into 88 pixels of the 96, starting 3 pixels from
    // the top, so a margin stays for outline and glow.
    paintHull(c, Frame{48.0f, 3.0f, 0.88f}, enemyDesign(p, v), k, rng, 0.6f);
    c.outline(1.2f, palette::outline);
    c.glowBehind(5.0f, withAlpha(k.canopy, 0.45f), 1.2f);
    // Designed nose-up; enemies fly at the player, so their nose points down.
    c.flipVertical();
    // As many pixels per unit as the canvas is wide, so an enemy picture is exactly 1 unit across,
    // whatever size is set to.
    return c.toPicture(static_cast<float>(size));
}

} // namespace art
