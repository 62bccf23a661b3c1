/*
 * Builds the player drones from tables: one switch gives the shape as corner points, another the
 * matching colours, and paintHull turns the two into pixels. The paint functions put just the hull
 * on a canvas the caller owns. The make functions create a canvas, call them, then add an outline
 * and a glow and convert the result to a Picture. The helper drone skips the tables and carries
 * its own shape and colours. In the design points y grows from nose to tail.
 */
#include "art/DroneArt.h"

#include <algorithm>

#include "art/Effects.h"
#include "art/HullPainter.h"
#include "art/HullShorthand.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace hullshorthand;

// Callers clamp the index first, since a value outside the cases lands in the default one. A new
// drone needs a case here, one in colors and a higher kDroneCount, or it shares the last look.
// Fields a case leaves unset keep their HullDesign defaults.
HullDesign design(int index) {
    HullDesign d;
    switch (index) {
    case 0: // Sparrow: the classic arrow
        // The wing root starts at x 6 while the body's edge is already past x 8 there, so no gap
        // opens at the joint. Keep such an overlap when moving points.
        d.parts = {{W, M, P{{6, 40}, {44, 70}, {46, 80}, {30, 80}, {8, 74}}},
                   {W, M, P{{6, 70}, {20, 86}, {19, 93}, {6, 89}}},
                   {H, M, P{{0, 4}, {4, 14}, {8, 34}, {10, 60}, {9, 84}, {5, 92}, {0, 92}}},
                   {A, Pr, P{{12, 48}, {40, 70}, {38, 73}, {12, 53}}}};
        d.engines = {{{0, 92}, 5}};
        d.canopy = {0, 30};
        d.canopySize = {4, 9};
        d.lights = {{44, 78}};
        break;
    case 1: // Delta: one wide triangle
        d.parts = {{W, M, P{{0, 12}, {47, 84}, {42, 91}, {0, 82}}},
                   {A, Pr, P{{30, 62}, {46, 84}, {42, 88}, {27, 66}}},
                   {H, M, P{{0, 3}, {6, 22}, {9, 58}, {9, 86}, {0, 89}}},
                   {D, Pr, P{{14, 60}, {20, 60}, {20, 74}, {14, 74}}}};
        d.engines = {{{10, 88}, 4.5f}};
        d.canopy = {0, 32};
        d.canopySize = {4.5f, 8};
        break;
    case 2: // Twin boom: two pods on a short wing
        d.parts = {{W, M, P{{6, 44}, {24, 40}, {32, 46}, {32, 60}, {6, 64}}},
                   {H, Pr, P{{24, 16}, {29, 28}, {30, 80}, {25, 89}, {20, 80}, {19, 28}}},
                   {H, M, P{{0, 20}, {6, 30}, {8, 52}, {6, 70}, {0, 74}}},
                   {A, Pr, P{{23, 30}, {26, 30}, {26, 72}, {23, 72}}}};
        // The engine sits at the tail of the pod, by its corner (25, 89), and not on the centre
        // line, so the two must move together.
        d.engines = {{{24.5f, 88}, 4.5f}};
        d.canopy = {0, 38};
        d.canopySize = {4, 8};
        d.lights = {{32, 53}};
        break;
    case 3: // Needle: long and thin, canards and a tail
        d.parts = {{W, M, P{{6, 30}, {17, 40}, {17, 45}, {6, 43}}},
                   {W, M, P{{7, 60}, {31, 82}, {31, 90}, {7, 84}}},
                   {H, M, P{{0, 1}, {3, 14}, {6, 40}, {7, 80}, {5, 92}, {0, 92}}},
                   {A, Pr, P{{2, 46}, {4, 46}, {4.5f, 78}, {2, 78}}}};
        d.engines = {{{0, 92}, 5}};
        d.canopy = {0, 24};
        d.canopySize = {3, 8};
        d.lights = {{30, 87}};
        break;
    case 4: // Manta: broad curved bat wings
        // Behind the tip at (49, 64) the trailing edge swings through y 60, 71, 64 and 77, which
        // gives the scalloped bat-wing edge.
        d.parts = {{W, M, P{{6, 28}, {26, 34}, {42, 46}, {49, 64}, {40, 60}, {34, 71}, {26, 64}, {18, 77}, {8, 70}}},
                   {A, Pr, P{{18, 38}, {40, 48}, {44, 56}, {20, 44}}},
                   {H, M, P{{0, 10}, {7, 22}, {10, 46}, {8, 72}, {0, 80}}}};
        d.engines = {{{5, 79}, 4}};
        d.canopy = {0, 30};
        d.canopySize = {5, 7};
        d.lights = {{47, 62}};
        break;
    case 5: // Trident: three prongs forward
        d.parts = {{W, M, P{{6, 46}, {22, 42}, {22, 66}, {6, 70}}},
                   {H, Pr, P{{24, 16}, {28, 30}, {28, 74}, {23, 83}, {18, 74}, {19, 34}}},
                   {H, M, P{{0, 2}, {5, 16}, {7, 40}, {8, 78}, {0, 85}}},
                   {A, Pr, P{{22, 36}, {26, 36}, {26, 44}, {22, 44}}},
                   {A, M, P{{0, 48}, {7, 52}, {7, 56}, {0, 52}}}};
        // The second engine belongs to the side prong, whose tail corner is (23, 83).
        d.engines = {{{0, 84}, 4}, {{23, 82}, 3.5f}};
        d.canopy = {0, 30};
        d.canopySize = {3.5f, 8};
        break;
    case 6: { // Saucer: a disc with a nose
        // The braces around this case are needed: without them the jump to a later case would
        // cross the initialisation of disc, which C++ rejects.
        P disc = ellipsePoints({0, 58}, 40, 28, 36);
        // The ellipses share one centre and shrink in turn. The 30 by 20 one reaches 3 units past
        // the 27 by 17 one, which leaves a thin band between their edges.
        d.parts = {{W, Symmetry::Single, disc},
                   {A, Symmetry::Single, ellipsePoints({0, 58}, 30, 20, 32)},
                   {W, Symmetry::Single, ellipsePoints({0, 58}, 27, 17, 32)},
                   {H, M, P{{0, 8}, {8, 26}, {13, 52}, {10, 72}, {0, 76}}}};
        d.engines = {{{16, 82}, 4}};
        d.canopy = {0, 48};
        d.canopySize = {7, 8};
        d.lights = {{38, 60}, {26, 78}};
        break;
    }
    case 7: // Forward swept wings
        // The wing tip at (38, 34) lies 30 units ahead of the root at (8, 64), and that difference
        // is the forward sweep.
        d.parts = {{W, M, P{{8, 64}, {38, 34}, {44, 36}, {40, 48}, {10, 80}}},
                   {W, M, P{{8, 78}, {20, 90}, {8, 91}}},
                   {A, Pr, P{{36, 30}, {44, 30}, {46, 40}, {40, 48}, {36, 44}}},
                   {H, M, P{{0, 5}, {6, 20}, {9, 50}, {9, 84}, {0, 90}}}};
        d.engines = {{{0, 90}, 5}};
        d.canopy = {0, 32};
        d.canopySize = {4, 9};
        break;
    case 8: // Heavy gunship
        d.parts = {{W, M, P{{10, 34}, {40, 44}, {47, 58}, {47, 78}, {36, 82}, {12, 78}}},
                   {H, Pr, P{{33, 24}, {39, 24}, {39, 52}, {33, 52}}},
                   {A, Pr, P{{20, 46}, {44, 58}, {44, 63}, {20, 52}}},
                   {H, M, P{{0, 9}, {10, 17}, {15, 40}, {15, 80}, {8, 89}, {0, 89}}},
                   {D, M, P{{0, 44}, {8, 48}, {8, 70}, {0, 72}}}};
        d.engines = {{{7, 89}, 4}, {{30, 82}, 4}};
        d.canopy = {0, 27};
        d.canopySize = {6, 7};
        d.lights = {{36, 24}};
        break;
    case 9: // Crescent: horns sweep forward
        d.parts = {{W, M, P{{4, 46}, {22, 40}, {36, 30}, {43, 12}, {49, 26}, {45, 44}, {31, 58}, {12, 66}, {4, 68}}},
                   {A, Pr, P{{40, 18}, {44, 14}, {48, 26}, {44, 30}}},
                   {H, M, P{{0, 16}, {6, 28}, {8, 56}, {6, 80}, {0, 84}}}};
        d.engines = {{{0, 84}, 4.5f}};
        d.canopy = {0, 36};
        d.canopySize = {4, 8};
        d.lights = {{30, 54}};
        break;
    case 10: // Four thin wings in an X
        // Both wing tips end inside a pod: the front one, y 26 to 30, within y 16 to 36, and the
        // rear one, y 80 to 84, within y 72 to 90. Moving a wing means moving its pod.
        d.parts = {{W, M, P{{6, 44}, {40, 26}, {43, 30}, {8, 52}}},
                   {W, M, P{{6, 62}, {43, 80}, {40, 84}, {6, 70}}},
                   {H, Pr, P{{39, 16}, {43, 16}, {43, 36}, {39, 36}}},
                   {H, Pr, P{{39, 72}, {43, 72}, {43, 90}, {39, 90}}},
                   {H, M, P{{0, 3}, {5, 16}, {8, 40}, {8, 82}, {0, 87}}},
                   {A, M, P{{0, 52}, {8, 54}, {8, 60}, {0, 58}}}};
        d.engines = {{{0, 87}, 4}};
        d.canopy = {0, 28};
        d.canopySize = {4, 8};
        d.lights = {{41, 16}};
        break;
    default: // 11, Hex core with side blades
        // The blade root at x 16 is 5 units inside the core's flank at x 21, so blade and core
        // stay joined.
        d.parts = {{W, M, P{{16, 42}, {46, 22}, {40, 46}, {47, 74}, {16, 64}}},
                   {A, Pr, P{{40, 26}, {46, 22}, {42, 40}}},
                   {H, M, P{{0, 8}, {6, 22}, {21, 32}, {21, 64}, {0, 77}}},
                   {D, M, P{{0, 30}, {14, 38}, {14, 58}, {0, 66}}}};
        d.engines = {{{8, 76}, 4}};
        d.canopy = {0, 48};
        d.canopySize = {7, 7};
        d.lights = {{46, 73}};
        break;
    }
    return d;
}

HullColors colors(int index) {
    using namespace palette;
    // The colours are matched to HullColors by position, so a swapped pair still compiles. Case
    // numbers must stay in step with design.
    switch (index) {
    case 0: return {steelLight, sky, cyan, cyan, cyan};
    case 1: return {hex(0xF6DDF0), magenta, pink, magenta, violet};
    case 2: return {hex(0xDDE8D2), hex(0x4E9A2E), lime, lime, teal};
    case 3: return {hex(0xFFE2C4), orange, yellow, orange, sky};
    case 4: return {hex(0xCDB8FF), hex(0x5B32B0), magenta, violet, pink};
    case 5: return {gold, goldDark, yellow, yellow, cyan};
    case 6: return {hex(0xBFF5E8), hex(0x1E8F84), teal, cyan, cyan};
    case 7: return {hex(0xFFC9CF), hex(0xD8283F), orange, red, yellow};
    case 8: return {steel, steelDark, orange, orange, yellow};
    case 9: return {hex(0xFFD1EC), plum, pink, pink, magenta};
    case 10: return {white, steelLight, cyan, sky, sky};
    default: return {hex(0x7FE8C4), purple, teal, violet, lime};
    }
}

} // namespace

void paintDrone(Canvas& c, const Frame& f, int index, Rng& rng) {
    // One clamped index feeds both tables, so shape and colours belong together: -1 gives drone 0
    // and 12 gives drone 11.
    const int i = std::clamp(index, 0, kDroneCount - 1);
    paintHull(c, f, design(i), colors(i), rng);
}

Picture makeDrone(int index, Rng& rng) {
    constexpr int size = 128;
    Canvas c(size, size);
    // At scale 1.12 the 100 design units become 112 pixels, which leaves the outline and glow some
    // room inside the 128.
    paintDrone(c, Frame{64.0f, 6.0f, 1.12f}, index, rng);
    // The outline is added while the canvas holds just the hull; the glow follows it.
    c.outline(1.2f, palette::outline);
    // The index is clamped again because this colour lookup happens outside paintDrone.
    c.glowBehind(6.0f, withAlpha(colors(std::clamp(index, 0, kDroneCount - 1)).accent, 0.5f), 1.2f);
    // 128 pixels at 128 / 1.2, about 106.7 per unit, make the picture 1.2 units wide.
    return c.toPicture(static_cast<float>(size) / 1.2f);
}

void paintHelperDrone(Canvas& c, const Frame& f, Rng& rng) {
    HullDesign d;
    d.parts = {{W, M, P{{10, 40}, {40, 56}, {44, 70}, {34, 72}, {10, 66}}},
               {A, Pr, P{{36, 50}, {44, 56}, {46, 72}, {40, 72}}},
               {H, Symmetry::Single, ellipsePoints({0, 50}, 18, 30, 28)}};
    d.engines = {{{0, 80}, 6}};
    d.canopy = {0, 42};
    d.canopySize = {8, 9};
    const HullColors k{palette::steelLight, palette::greenDark, palette::lime, palette::lime, palette::lime};
    paintHull(c, f, d, k, rng);
}

Picture makeHelperDrone(Rng& rng) {
    constexpr int size = 64;
    Canvas c(size, size);
    // Canvas and scale are half those of makeDrone, so design units fill the same share of the
    // picture.
    paintHelperDrone(c, Frame{32.0f, 4.0f, 0.56f}, rng);
    c.outline(1.0f, palette::outline);
    c.glowBehind(4.0f, withAlpha(palette::lime, 0.5f), 1.2f);
    // This is the same 106.7 pixels per unit as the player drones, so both look equally sharp side
    // by side; the picture is 0.6 units wide.
    return c.toPicture(static_cast<float>(size) / 0.6f);
}

} // namespace art
