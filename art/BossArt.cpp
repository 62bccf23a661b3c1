/*
 * Paints one boss sprite from a per-planet table of polygons, turret spots and a core position.
 * The planet number picks both the colour set and the design; the hull painter lays down the
 * plates, and the turrets and core are painted over them. The rim and halo come last because both
 * are shaped by the alpha already on the canvas. Everything is painted nose up in design units
 * mapped to pixels by one frame, and the whole canvas is flipped at the end.
 */
#include "art/BossArt.h"

#include <algorithm>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/EnemyArt.h"
#include "art/HullPainter.h"
#include "art/HullShorthand.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace hullshorthand;

// Each turret entry stands for a pair: makeBoss paints it at x and again at minus x, so an entry
// on x = 0 would be painted twice on the same spot. The core is painted once, where it is given.
struct BossDesign {
    HullDesign hull;
    std::vector<Vec2> turrets; // mirrored gun turrets, barrels towards the nose
    Vec2 core{0, 60};          // glowing reactor
    // In design units. The mothership sets 10 and the colossus 5; the other three keep 7.
    float coreRadius = 7.0f;
};

// A field that a case does not set keeps its default, so planets 1 and 3 leave the engines as
// HullDesign has them. Any number outside 0 to 3 lands on the frost citadel.
BossDesign bossDesign(int planet) {
    BossDesign b;
    HullDesign& d = b.hull;
    d.canopyStyle = CanopyStyle::Eye;
    switch (planet) {
    case 0: // hive queen
        d.parts = {{W, M, P{{10, 24}, {40, 12}, {50, 28}, {45, 50}, {50, 70}, {34, 86}, {14, 84}}},
                   {A, Pr, P{{46, 26}, {55, 30}, {48, 38}}},
                   {A, Pr, P{{46, 56}, {55, 62}, {47, 68}}},
                   {D, M, P{{12, 34}, {38, 24}, {42, 32}, {14, 44}}},
                   {H, Pr, P{{12, 0}, {22, 4}, {27, 24}, {17, 40}, {10, 28}, {16, 14}}},
                   {H, M, P{{0, 14}, {16, 22}, {24, 46}, {21, 74}, {8, 92}, {0, 94}}},
                   {D, M, P{{0, 50}, {21, 54}, {21, 58}, {0, 55}}},
                   {D, M, P{{0, 64}, {20, 68}, {19, 72}, {0, 69}}},
                   {D, M, P{{0, 78}, {15, 81}, {13, 85}, {0, 83}}}};
        d.engines = {{{8, 93}, 5}, {{26, 85}, 4}};
        d.canopy = {0, 33};
        d.canopySize = {11, 4.5f};
        d.lights = {{31, 50}, {37, 72}};
        b.turrets = {{34, 38}};
        b.core = {0, 62};
        break;
    case 1: // toxic mothership: spiked disc with spore pods
        // Fourteen spikes are 2 pi / 14 apart, so the angle pi / 14 turns the star by half a gap.
        // The colossus does the same with eight.
        d.parts = {{W, S, starPolygon({0, 48}, 50, 36, 14, kPi / 14)},
                   {H, S, ellipsePoints({0, 48}, 38, 36, 40)},
                   {A, S, ellipsePoints({0, 48}, 27, 26, 36)},
                   {W, S, ellipsePoints({0, 48}, 24, 23, 36)},
                   {H, Pr, ellipsePoints({30, 80}, 9, 11, 24)},
                   {H, Pr, ellipsePoints({36, 22}, 8, 9, 24)},
                   {H, M, P{{0, 2}, {8, 12}, {12, 32}, {0, 38}}}};
        d.canopy = {0, 20};
        d.canopySize = {6, 4};
        // These are the centres of the two small ellipses above, so a pod and its light have to
        // move together.
        d.lights = {{30, 80}, {36, 22}};
        b.turrets = {{16, 66}};
        b.core = {0, 50};
        b.coreRadius = 10.0f;
        break;
    case 2: // ember dreadnought: blades and long cannons
        d.parts = {{W, M, P{{8, 30}, {30, 18}, {46, 0}, {50, 24}, {42, 50}, {50, 78}, {30, 72}, {16, 92}, {8, 90}}},
                   {A, Pr, P{{44, 2}, {49, 22}, {44, 26}}},
                   {A, Pr, P{{30, 56}, {48, 76}, {44, 77}, {28, 62}}},
                   {H, Pr, P{{18, 2}, {24, 2}, {24, 40}, {18, 40}}},
                   {H, M, P{{0, 4}, {10, 18}, {16, 50}, {14, 84}, {0, 96}}},
                   {A, M, P{{0, 26}, {6, 30}, {6, 44}, {0, 48}}}};
        d.engines = {{{6, 94}, 5}, {{20, 88}, 4}};
        d.canopy = {0, 16};
        d.canopySize = {5, 4};
        d.lights = {{46, 2}};
        b.turrets = {{34, 40}};
        b.core = {0, 64};
        break;
    case 3: // crystal colossus
        d.parts = {{W, S, starPolygon({0, 50}, 50, 20, 8, kPi / 8)},
                   {H, M, P{{0, 0}, {26, 40}, {20, 70}, {0, 100}}},
                   {W, Pr, P{{28, 14}, {44, 6}, {40, 30}}},
                   {A, M, P{{0, 8}, {14, 36}, {0, 42}}},
                   {A, Pr, P{{20, 46}, {24, 44}, {20, 66}, {16, 62}}},
                   {W, M, P{{0, 58}, {12, 62}, {0, 86}}}};
        d.canopy = {0, 50};
        d.canopySize = {9, 6};
        d.lights = {{42, 12}, {36, 66}};
        b.turrets = {{32, 44}};
        b.core = {0, 72};
        b.coreRadius = 5.0f;
        break;
    default: // frost citadel
        d.parts = {{W, M, P{{10, 18}, {49, 16}, {49, 60}, {38, 76}, {10, 82}}},
                   {H, Pr, P{{26, 0}, {32, 0}, {32, 20}, {26, 20}}},
                   {H, Pr, P{{40, 2}, {46, 2}, {46, 18}, {40, 18}}},
                   {A, Pr, P{{22, 28}, {46, 28}, {46, 32}, {22, 32}}},
                   {D, Pr, P{{22, 62}, {40, 62}, {36, 68}, {22, 68}}},
                   {H, M, P{{0, 4}, {18, 10}, {22, 50}, {18, 88}, {0, 96}}},
                   {D, M, P{{0, 42}, {14, 44}, {14, 48}, {0, 46}}}};
        d.engines = {{{8, 95}, 5}, {{30, 78}, 5}};
        d.canopy = {0, 26};
        d.canopySize = {11, 4};
        d.lights = {{48, 58}};
        // Two entries make four turrets on this boss, where the others have two.
        b.turrets = {{36, 44}, {12, 60}};
        b.core = {0, 70};
        break;
    }
    return b;
}

// Takes a position in pixels but sizes in design units, which it multiplies by scale: at 2.2 the
// barrel is 12 * 2.2 = 26.4 pixels long. Paint order matters: the narrow light stroke leaves the
// wide dark one showing as an edge, and the dome then hides the root of both.
void paintTurret(Canvas& c, Vec2 at, float scale, const HullColors& k) {
    const Vec2 tip{at.x, at.y - 12.0f * scale};
    strokeLine(c, at, tip, 3.2f * scale, Paint::solid(shade(k.wing, -0.6f)));
    strokeLine(c, at, tip, 1.6f * scale, Paint::solid(shade(k.hull, -0.1f)));
    fillCircle(c, at, 6.0f * scale, Paint::radial({at.x - 2 * scale, at.y - 2 * scale}, 7 * scale, shade(k.hull, 0.3f), shade(k.wing, -0.4f)).withRim(0.4f, 2 * scale));
    fillCircle(c, at, 2.2f * scale, Paint::solid(shade(k.canopy, 0.4f)));
    glow(c, at, 5.0f * scale, k.canopy, 0.6f);
}

} // namespace

Picture makeBoss(int planet, Rng& rng) {
    // Clamping once keeps colours and design in step: planet 7 gives the citadel in planet 4's
    // colours, and -1 gives the queen in planet 0's.
    const int p = std::clamp(planet, 0, 4);
    constexpr int size = 256;
    const HullColors k = enemyColors(p);
    const BossDesign b = bossDesign(p);
    const Frame f{128.0f, 14.0f, 2.2f};
    Canvas c(size, size);
    paintHull(c, f, b.hull, k, rng, 0.5f);
    for (const Vec2& t : b.turrets) {
        paintTurret(c, f(t), f.scale, k);
        paintTurret(c, f(-t.x, t.y), f.scale, k);
    }
    const Vec2 core = f(b.core);
    const float r = f.len(b.coreRadius);
    // A quarter wider than the core, so a dark ring stays visible around it.
    fillCircle(c, core, r * 1.25f, Paint::solid(palette::outline));
    fillCircle(c, core, r, Paint::radial(core, r, shade(k.accent, 0.6f), shade(k.accent, -0.3f)));
    glow(c, core, r * 2.2f, k.accent, 0.5f);
    // The rim has to come before the halo. Each goes underneath what is there, and a halo drawn
    // first would count as part of the silhouette, pushing the rim outwards.
    c.outline(2.0f, palette::outline);
    c.glowBehind(8.0f, withAlpha(k.canopy, 0.45f), 1.2f);
    c.flipVertical();
    // 256 / 3.2 is 80 pixels per unit, so the 3.2 units span the full canvas, empty margin
    // included.
    return c.toPicture(static_cast<float>(size) / 3.2f);
}

} // namespace art
