#pragma once
// Paints a ship from a hull design: the shared look of drones, enemies and bosses.
#include <vector>

#include "art/Canvas.h"
#include "art/Color.h"
#include "art/Geometry.h"
#include "art/Rng.h"

namespace art {

enum class PartRole { Wing, Hull, Accent, Dark, Glow };
// Mirror: a right half from the centre line. Pair: a shape and its mirror. Single: as is.
enum class Symmetry { Mirror, Pair, Single };

struct HullPart {
    PartRole role = PartRole::Hull;
    Symmetry symmetry = Symmetry::Mirror;
    std::vector<Vec2> points;
};

// An engine nozzle at the rear; one at x = 0 or a mirrored pair.
struct Engine {
    Vec2 at;
    float radius = 4.0f;
};

enum class CanopyStyle { Glass, Eye, None };

// A ship in design units (x -50..50 around the centre, nose towards y = 0).
struct HullDesign {
    std::vector<HullPart> parts;
    std::vector<Engine> engines;
    Vec2 canopy{0.0f, 30.0f};
    Vec2 canopySize{4.0f, 8.0f};
    CanopyStyle canopyStyle = CanopyStyle::Glass;
    std::vector<Vec2> lights; // mirrored running lights
};

struct HullColors {
    Color hull;
    Color wing;
    Color accent;
    Color engine;
    Color canopy;
};

// Draws the design nose-up; callers flip the canvas for ships that face down.
void paintHull(Canvas& c, const Frame& f, const HullDesign& design, const HullColors& colors, Rng& rng,
               float flameLength = 1.0f);
// An ellipse as a design polygon, handy for discs and pods.
std::vector<Vec2> ellipsePoints(Vec2 centre, float rx, float ry, int steps = 28);

} // namespace art
