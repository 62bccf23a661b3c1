/*
 * Builds the story cutscene as one hidden canvas: an animated film, a caption for the intro lines,
 * the dialogue bar and two buttons. Motion comes from keyframe clips which, apart from the
 * caption's, start when their object is shown, so the builder fixes the times and the
 * CutsceneDialogue on the root decides what is visible. The film's layers are added in a fixed
 * order because they are addressed by child index. The starts of the attack and launch shots are
 * summed from the lengths of the intro lines and shared by the shots and the white flashes, which
 * keeps cuts and captions in step.
 */
#include "scenes/menu/CutsceneBuilder.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "menus/CutsceneDialogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/menu/ScreenFitting.h"
#include "scenes/menu/Story.h"
#include "scenes/shared/BuildScope.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::AnimationClip;
using engine::AnimProperty;
using engine::Color;
using engine::Keyframe;
using engine::Vec2;
using engine::WrapMode;
namespace a = ui::anchor;
namespace c = ui::colors;

constexpr float kScreenW = static_cast<float>(engine::Screen{}.width);
constexpr float kScreenH = static_cast<float>(engine::Screen{}.height);
// What the two bars leave for the film. Its centre lies half the difference of the bars above the
// screen's: a top bar of 80 and a bottom bar of 300, for example, would give 110.
constexpr float kFilmHeight = kScreenH - kCutsceneTopBar - kCutsceneBottomBar;
// The film's centre as an offset from the screen's: shots place their actors around it.
constexpr float kFilmY = kCutsceneBottomBar + kFilmHeight / 2 - kScreenH / 2;
constexpr float kFade = 0.8f;  // seconds of a cross-fade between shots
constexpr float kLong = 200;   // clips that hold their last pose run at least this long

// The dialogue in the bottom bar, in points from the bottom left.
constexpr Vec2 kPortrait{120, 120};
// These points are centres. The portrait spans 24 to 144 across and the 150 wide name under it 9
// to 159, which keeps both clear of the box, whose left edge is 348 - 182 = 166.
constexpr Vec2 kPortraitAt{84, 252};
constexpr Vec2 kNameAt{84, 172};
constexpr Vec2 kLineSize{340, 132};
constexpr Vec2 kLineAt{178 + kLineSize.x / 2, 238};
constexpr Vec2 kBoxSize{kLineSize.x + 24, kLineSize.y + 18};
constexpr Vec2 kBoxAt{kLineAt.x, kLineAt.y + 8};
// Continue covers 100 to 156 from the bottom and the box begins at 246 - 75 = 171, so a taller
// button or box would soon make them overlap.
constexpr Vec2 kContinueSize{190, 56};
constexpr Vec2 kContinueAt{-20 - kContinueSize.x / 2, 128};  // from the bottom right, above the banner
constexpr Vec2 kIntroSize{500, 150};
constexpr float kIntroY = 222;
constexpr float kIntroRise = 12;
constexpr Vec2 kSkipSize{104, 44};
constexpr Vec2 kSkipAt{-16 - kSkipSize.x / 2, -kCutsceneTopBar / 2};

// Positions that look scattered and are the same on every run (the game's own random
// numbers stay untouched by scene building).
class Scatter {
public:
    // The seed alone fixes the sequence. Each layer that scatters things makes its own Scatter, so
    // changing the draws in one leaves the others where they are.
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    // Steps a linear congruential generator; the unsigned product wraps at 2^32, which the
    // language defines. The upper 24 bits divided by 2^24 fit a float exactly, so the result runs
    // from 0 up to but not including 1.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    // Uses up one step of the sequence, so an added or dropped call shifts the values drawn after
    // it from the same Scatter.
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

AnimationClip clip(const char* name, float length, WrapMode wrap = WrapMode::Once) {
    AnimationClip out;
    out.name = name;
    out.length = length;
    out.wrap = wrap;
    return out;
}

// Plays the clip from its start each time the object is shown.
void animate(engine::SceneObject& o, AnimationClip c) {
    // An object keeps a single Animation component, so a further clip for it joins the one already
    // there.
    auto* animation = o.getComponent<engine::Animation>();
    if (!animation) animation = &o.addComponent<engine::Animation>();
    animation->addClip(engine::makeClip(std::move(c)));
}

// Alpha keys: in from 0 around `in` (or shown from the start when `in` is 0), and out again
// around `out` when there is one.
std::vector<Keyframe> fadeKeys(float in, float out = -1) {
    // A fade is centred on its time: in = 10 gives alpha 0 at 9.6 and 1 at 10.4, and out = 10
    // gives the reverse. A shot ending and a shot starting at the same second therefore cross
    // over. An `out` of zero or less means no fade-out.
    std::vector<Keyframe> keys;
    if (in <= 0) {
        keys.push_back({0, 1});
    } else {
        keys.push_back({in - kFade / 2, 0});
        keys.push_back({in + kFade / 2, 1});
    }
    if (out > 0) {
        keys.push_back({out - kFade / 2, 1});
        keys.push_back({out + kFade / 2, 0});
    }
    return keys;
}

// A layer of the film: a rectangle over the screen whose pieces fade together.
engine::SceneObject& layer(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent) {
    // The CanvasGroup lets one alpha curve on the layer fade its children, and with blocksRaycasts
    // off touches pass through to the root's image.
    auto& o = ui::fill(rt, name, parent);
    o.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
    return o;
}

// A picture placed by its centre's offset from the parent's centre.
engine::Image& picture(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent, Vec2 at, Vec2 size,
                       const std::string& sprite, Color color = Color::white()) {
    auto& img = ui::image(ui::node(rt, name, parent, a::kCenter, at, size), sprite, color);
    img.raycastTarget = false;
    return img;
}

// Like picture, but plain white tinted by the colour and with an anchor of the caller's choice, so
// the bars can hang from the top and bottom edges.
engine::Image& block(engine::Runtime& rt, const std::string& name, engine::SceneObject& parent, Vec2 anchorAt, Vec2 at,
                     Vec2 size, Color color) {
    auto& img = ui::image(ui::node(rt, name, parent, anchorAt, at, size), "ui_white", color);
    img.raycastTarget = false;
    return img;
}

void moveClip(engine::SceneObject& o, const char* name, float length, std::vector<Keyframe> x, std::vector<Keyframe> y,
              WrapMode wrap = WrapMode::Once) {
    // Keys are absolute anchored positions, not offsets: once the clip runs they replace the place
    // the object was built at, so callers add the base position themselves. An empty list leaves
    // that axis alone.
    AnimationClip c = clip(name, length, wrap);
    if (!x.empty()) c.curve(AnimProperty::AnchoredX, std::move(x));
    if (!y.empty()) c.curve(AnimProperty::AnchoredY, std::move(y));
    animate(o, std::move(c));
}

void twinkle(engine::SceneObject& o, float period, float low) {
    // PingPong goes from full to `low` and back again, so a whole blink takes twice the period.
    AnimationClip c = clip("Twinkle", period, WrapMode::PingPong);
    c.curve(AnimProperty::Alpha, {{0, 1}, {period, low}});
    animate(o, std::move(c));
}

// --- the layers under every shot

void sky(engine::Runtime& rt, engine::SceneObject& opening) {
    auto& o = layer(rt, "Sky", opening);
    // The tile reaches 60 past the top and bottom and drifts 50 either way. The 10 left over keep
    // its edge off the screen, so a longer drift needs a larger overhang.
    auto& tile = ui::fill(rt, "Tile", o, 0, -60, 0, -60);
    ui::image(tile, "background_0", Color{0.7f, 0.72f, 0.85f, 1}).raycastTarget = false;
    moveClip(tile, "Drift", 60, {}, {{0, 50}, {60, -50}}, WrapMode::PingPong);
}

void stars(engine::Runtime& rt, engine::SceneObject& opening) {
    auto& o = layer(rt, "Stars", opening);
    Scatter s(7);
    for (int i = 0; i < 18; ++i) {
        const float size = s.range(10, 26);
        auto& star = picture(rt, "Star" + std::to_string(i), o,
                             {s.range(-kScreenW / 2, kScreenW / 2), s.range(-kScreenH / 2, kScreenH / 2)}, {size, size},
                             "spark", Color{0.8f, 0.9f, 1, 1});
        twinkle(star.object(), s.range(0.8f, 2.2f), 0.25f);
    }
}

// Thin streaks falling past: the sense of flying forward, through every shot.
void dust(engine::Runtime& rt, engine::SceneObject& opening) {
    auto& o = layer(rt, "Dust", opening);
    Scatter s(11);
    for (int i = 0; i < 10; ++i) {
        const float x = s.range(-kScreenW / 2, kScreenW / 2);
        const float period = s.range(1.4f, 3.0f);
        const float start = s.range(-1, 1) * kScreenH / 2;
        auto& streak = block(rt, "Streak" + std::to_string(i), o, a::kCenter, {x, start}, {2, s.range(30, 70)},
                             Color{0.7f, 0.85f, 1, s.range(0.12f, 0.3f)});
        // A streak is at most about 70 high, so going 40 past the edge hides its half height of 35
        // and the jump back to the top is not seen.
        moveClip(streak.object(), "Fall", period, {}, {{0, kScreenH / 2 + 40}, {period, -kScreenH / 2 - 40}},
                 WrapMode::Loop);
    }
}

void title(engine::Runtime& rt, engine::SceneObject& opening) {
    auto& o = layer(rt, "Title", opening);
    ui::labelNode(rt, "Name", o, a::kCenter, {0, kFilmY + 30}, {520, 60}, "NEBULA DRONES", 48, c::kAccent,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Subtitle", o, a::kCenter, {0, kFilmY - 16}, {520, 26}, "THE FALL OF THE REACH", 20, c::kGold,
                  engine::TextAlign::Center, true);
    AnimationClip show = clip("Show", 9);
    // Full from 1.2 s to 6 s and gone at 7.5 s, well inside the clip's 9.
    show.curve(AnimProperty::Alpha, {{0, 0}, {1.2f, 1}, {6.0f, 1}, {7.5f, 0}});
    animate(o, std::move(show));
}

// The archive's mark while the past is shown.
void archiveMark(engine::Runtime& rt, engine::SceneObject& opening) {
    auto& o = layer(rt, "Log", opening);
    // Offsets here start from the screen's centre: half the height less the bar is the film's
    // upper edge, and 22 more puts the row just inside it.
    const float top = kScreenH / 2 - kCutsceneTopBar - 22;
    auto& dot = picture(rt, "Dot", o, {-kScreenW / 2 + 26, top}, {14, 14}, "ui_pip", c::kDanger);
    twinkle(dot.object(), 0.6f, 0.1f);
    ui::labelNode(rt, "Caption", o, a::kCenter, {-kScreenW / 2 + 150, top}, {230, 22}, "LANTERN LOG: ARCHIVE", 14,
                  c::kDim, engine::TextAlign::Left, true);
    AnimationClip fade = clip("Show", kLong);
    // Ending one kFade early puts the last key 0.4 s before the first part is over, so the mark
    // has gone by the time the second part's shots come on.
    fade.curve(AnimProperty::Alpha, fadeKeys(0, static_cast<float>(CutsceneDialogue::kOpeningFirstSeconds) - kFade));
    animate(o, std::move(fade));
}

// --- the shots

// The second part's first shot: the hangar, and the three who speak.
void pilots(engine::Runtime& rt, engine::SceneObject& opening, float launch) {
    auto& o = layer(rt, "Pilots", opening);
    ui::image(ui::fill(rt, "Wall", o), "ui_white", Color{0.07f, 0.08f, 0.17f, 1}).raycastTarget = false;
    for (int i = 0; i < 7; ++i)
        block(rt, "Rib" + std::to_string(i), o, a::kCenter, {-240.0f + static_cast<float>(i) * 80, kFilmY},
              {14, kFilmHeight}, Color{0.11f, 0.13f, 0.26f, 1});
    // The launch window: the stars outside, where the drones are going.
    auto& window = ui::node(rt, "Window", o, a::kCenter, {0, kFilmY + 178}, {470, 120});
    ui::image(window, "background_2").raycastTarget = false;
    for (int i = 0; i < 6; ++i) {
        auto& lamp = picture(rt, "Lamp" + std::to_string(i), o, {-225.0f + static_cast<float>(i) * 90, kFilmY + 250},
                             {16, 16}, "ui_pip", c::kGold);
        // Periods of 0.5, 0.65 and 0.8 s in turn keep neighbouring lamps out of step.
        twinkle(lamp.object(), 0.5f + 0.15f * static_cast<float>(i % 3), 0.35f);
    }
    // The deck, its hazard stripes and the drones waiting on it.
    block(rt, "Deck", o, a::kCenter, {0, kFilmY - 205}, {kScreenW, 120}, Color{0.12f, 0.13f, 0.24f, 1});
    for (int i = 0; i < 9; ++i)
        block(rt, "Stripe" + std::to_string(i), o, a::kCenter, {-240.0f + static_cast<float>(i) * 60, kFilmY - 150},
              {30, 8}, Color{1, 0.8f, 0.25f, 0.9f});
    for (int i = 0; i < 3; ++i)
        picture(rt, "Parked" + std::to_string(i), o, {-170.0f + static_cast<float>(i) * 170, kFilmY - 205}, {88, 88},
                "drone_" + std::to_string(i));
    // The crew step in one after another.
    const auto& who = story::speakers();
    // Columns at -170, 0 and 170 line up with the parked drones and suit three speakers; a fourth
    // card would land at 340.
    for (std::size_t i = 0; i < who.size(); ++i) {
        const float x = -170.0f + static_cast<float>(i) * 170;
        auto& card = ui::node(rt, "Crew" + std::to_string(i), o, a::kCenter, {x, kFilmY + 10}, {160, 200});
        // A group of its own lets the card fade in by itself while the layer's alpha covers the
        // whole shot.
        card.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
        ui::panel(card, Color{0.55f, 0.65f, 1, 0.35f}).raycastTarget = false;
        picture(rt, "Portrait", card, {0, 24}, {120, 120}, who[i].portrait);
        ui::labelNode(rt, "Name", card, a::kCenter, {0, -56}, {156, 22}, who[i].name, 15, c::kText,
                      engine::TextAlign::Center, true);
        ui::labelNode(rt, "Role", card, a::kCenter, {0, -78}, {156, 18}, who[i].role, 12, c::kGold,
                      engine::TextAlign::Center, true);
        // The cards start at 1.2, 2.6 and 4.0 s and take 0.6 s to fade in and rise by 40. Before
        // that the first key holds, which keeps a waiting card invisible.
        const float in = 1.2f + 1.4f * static_cast<float>(i);
        AnimationClip step = clip("StepIn", kLong);
        step.curve(AnimProperty::Alpha, {{in, 0}, {in + 0.6f, 1}});
        step.curve(AnimProperty::AnchoredY, {{in, kFilmY - 30}, {in + 0.6f, kFilmY + 10}});
        animate(card, std::move(step));
    }
    AnimationClip show = clip("Show", kLong);
    // The fade-out matches the launch shot's fade-in key for key, so one replaces the other. The
    // keys are in time order only while `launch` is above 1.2 s.
    show.curve(AnimProperty::Alpha, {{0, 0}, {kFade, 1}, {launch - kFade / 2, 1}, {launch + kFade / 2, 0}});
    animate(o, std::move(show));
}

// The first part's second shot: the Swarm round the first world.
void attack(engine::Runtime& rt, engine::SceneObject& opening, float in) {
    auto& o = layer(rt, "Attack", opening);
    auto& wash = ui::fill(rt, "Wash", o, 0, kCutsceneBottomBar, 0, kCutsceneTopBar);
    ui::image(wash, "ui_white", Color{0.9f, 0.1f, 0.15f, 0.14f}).raycastTarget = false;
    twinkle(wash, 0.9f, 0.4f);

    // Fire, planet and blasts hang under one node, so the zoom scales them together. The swarm is
    // a sibling and keeps its size.
    auto& world = ui::node(rt, "World", o, a::kCenter, {0, kFilmY}, {560, 560});
    picture(rt, "Fire", world, {0, 0}, {560, 560}, "spark", Color{1, 0.3f, 0.2f, 0.55f});
    picture(rt, "Cinder", world, {0, 0}, {300, 300}, "planet_0");
    Scatter s(23);
    for (int i = 0; i < 5; ++i) {
        auto& blast = picture(rt, "Blast" + std::to_string(i), world, {s.range(-100, 100), s.range(-100, 100)},
                              {90, 90}, "explosion_0");
        AnimationClip burst = clip("Burst", s.range(0.7f, 1.2f), WrapMode::Loop);
        const auto frames = GameAssets::of(rt).spriteSeries("explosion_");
        // The frames share the clip's length evenly: four frames in 1 s would start at 0, 0.25,
        // 0.5 and 0.75. If the series is empty the loop does not run, so there is no division by
        // zero.
        for (std::size_t f = 0; f < frames.size(); ++f)
            burst.spriteFrames.push_back(
                {burst.length * static_cast<float>(f) / static_cast<float>(frames.size()), frames[f]});
        animate(blast.object(), std::move(burst));
    }
    // This layer is active from the film's start, so the zoom is already under way while the shot
    // is still transparent; it is timed from the film's beginning and not from `in`.
    AnimationClip zoom = clip("Zoom", kLong);
    zoom.curve(AnimProperty::ScaleX, {{0, 0.9f}, {30, 1.15f}});
    zoom.curve(AnimProperty::ScaleY, {{0, 0.9f}, {30, 1.15f}});
    animate(world, std::move(zoom));

    // The Swarm circles the world and closes in, shooting.
    auto& swarm = ui::node(rt, "Swarm", o, a::kCenter, {0, kFilmY}, {10, 10});
    for (int i = 0; i < 12; ++i) {
        // Twelve places 30 degrees apart on two rings, radius 200 for even i and 230 for odd. For
        // i = 3 that is 90 degrees and 230, straight above the centre.
        const float angle = static_cast<float>(i) * 6.2831853f / 12;
        const float r = 200 + 30 * static_cast<float>(i % 2);
        const Vec2 at{r * std::cos(angle), r * std::sin(angle)};
        picture(rt, "Drone" + std::to_string(i), swarm, at, {54, 54},
                "enemy_p" + std::to_string(i % 5) + "_" + std::to_string(i % 3));
        // Drones 0, 3, 6 and 9 shoot. A shot flies from its drone to 0.3 of that distance from the
        // centre, so one fired at radius 200 ends at 60. As a child of the swarm it turns along
        // with its drone.
        if (i % 3 == 0) {
            auto& shot = picture(rt, "Shot" + std::to_string(i), swarm, at, {14, 14}, "bullet_enemy");
            moveClip(shot.object(), "Fire", 0.9f, {{0, at.x}, {0.9f, at.x * 0.3f}}, {{0, at.y}, {0.9f, at.y * 0.3f}},
                     WrapMode::Loop);
        }
    }
    AnimationClip turn = clip("Turn", 40, WrapMode::Loop);
    // 360 degrees looks the same as 0, so the loop restarts without a visible jump.
    turn.curve(AnimProperty::Rotation, {{0, 0}, {40, 360}});
    animate(swarm, std::move(turn));

    AnimationClip show = clip("Show", kLong);
    // There is no fade-out: once in, the shot stays up until its layer is switched off.
    show.curve(AnimProperty::Alpha, fadeKeys(in));
    animate(o, std::move(show));
}

// The second part's second shot: three drones leave the carrier for the first world.
void launch(engine::Runtime& rt, engine::SceneObject& opening, float in) {
    auto& o = layer(rt, "Launch", opening);
    auto& goal = picture(rt, "Cinder", o, {0, kFilmY + 150}, {200, 200}, "planet_0");
    AnimationClip near = clip("Near", kLong);
    near.curve(AnimProperty::ScaleX, {{in, 0.7f}, {in + 60, 1.5f}});
    near.curve(AnimProperty::ScaleY, {{in, 0.7f}, {in + 60, 1.5f}});
    animate(goal.object(), std::move(near));

    // The clip's keys take over from the position given here: the carrier slides down by 400 in 12
    // s, which reads as the drones leaving it behind.
    auto& carrier = picture(rt, "Carrier", o, {0, kFilmY - 170}, {230, 460}, "story_carrier");
    moveClip(carrier.object(), "Leave", kLong, {}, {{in, kFilmY - 120}, {in + 12, kFilmY - 520}});

    // The wing climbs in y while the drones inside it sway in x. Being on separate nodes the two
    // motions simply add up, and the formation in `slots` keeps its shape on the way.
    auto& wing = ui::node(rt, "Wing", o, a::kCenter, {0, kFilmY - 150}, {10, 10});
    const Vec2 slots[] = {{0, 30}, {-110, -40}, {110, -40}};
    for (int i = 0; i < 3; ++i) {
        auto& drone = ui::node(rt, "Drone" + std::to_string(i), wing, a::kCenter, slots[i], {84, 84});
        // Added before the ship, so the ship is drawn over the near end of its trail.
        picture(rt, "Trail", drone, {0, -70}, {22, 96}, "bullet_player", Color{1, 1, 1, 0.75f});
        ui::image(ui::fill(rt, "Ship", drone), "drone_" + std::to_string(i)).raycastTarget = false;
        const float bob = 1.6f + 0.3f * static_cast<float>(i);
        moveClip(drone, "Bob", bob, {{0, slots[i].x - 6}, {bob, slots[i].x + 6}}, {}, WrapMode::PingPong);
    }
    // Off the deck, up into formation.
    moveClip(wing, "Climb", kLong, {}, {{in, kFilmY - 260}, {in + 2.5f, kFilmY - 40}, {in + 40, kFilmY}});

    AnimationClip show = clip("Show", kLong);
    show.curve(AnimProperty::Alpha, fadeKeys(in));
    animate(o, std::move(show));
}

// The first part's first shot: the five worlds and the carrier on patrol.
void fleet(engine::Runtime& rt, engine::SceneObject& opening, float out) {
    auto& o = layer(rt, "Fleet", opening);
    const auto& names = story::planetNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Taking 2 from the index centres five worlds, from -200 to 200; a different number of
        // names would sit off centre.
        const float x = (static_cast<float>(i) - 2) * 100;
        const float y = kFilmY + 170 - 24 * static_cast<float>((i % 2));
        const float size = 62 + 6 * static_cast<float>(i % 3);
        picture(rt, "Planet" + std::to_string(i), o, {x, y}, {size, size}, "planet_" + std::to_string(i));
        ui::labelNode(rt, "Name" + std::to_string(i), o, a::kCenter, {x, y - size / 2 - 12}, {100, 18}, names[i], 12,
                      c::kDim, engine::TextAlign::Center, true);
    }
    auto& carrier = ui::node(rt, "Carrier", o, a::kCenter, {0, kFilmY - 120}, {150, 300});
    ui::image(carrier, "story_carrier").raycastTarget = false;
    Scatter s(31);
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Pairs step outwards and down: i = 0 and 1 are 110 to either side at y 60, i = 4 and 5
        // are 150 to either side at y -80. These offsets belong to the carrier, so the escorts
        // travel with it while they bob.
        const Vec2 at{side * (110 + 20 * static_cast<float>(i / 2)), 60.0f - 70 * static_cast<float>(i / 2)};
        auto& escort =
            picture(rt, "Escort" + std::to_string(i), carrier, at, {46, 46}, "drone_" + std::to_string(i + 3));
        const float bob = s.range(1.2f, 2.0f);
        moveClip(escort.object(), "Bob", bob, {}, {{0, at.y - 5}, {bob, at.y + 5}}, WrapMode::PingPong);
    }
    // The path runs until out + 1, but the fade is over at out + 0.4, so the carrier is still
    // moving when it disappears.
    moveClip(carrier, "Patrol", kLong, {{0, -20}, {out + 1, 20}}, {{0, kFilmY - 230}, {out + 1, kFilmY + 10}});

    AnimationClip show = clip("Show", kLong);
    show.curve(AnimProperty::Alpha, fadeKeys(0, out));
    animate(o, std::move(show));
}

// --- the frame over the shots

void letterbox(engine::Runtime& rt, engine::SceneObject& opening) {
    // Added after the shots, so the bars cover whatever reaches beyond the film.
    auto& o = layer(rt, "Letterbox", opening);
    const Color bar{0.01f, 0.01f, 0.04f, 1};
    block(rt, "Top", o, a::kTop, {0, -kCutsceneTopBar / 2}, {kScreenW, kCutsceneTopBar}, bar);
    block(rt, "Bottom", o, a::kBottom, {0, kCutsceneBottomBar / 2}, {kScreenW, kCutsceneBottomBar}, bar);
    block(rt, "TopEdge", o, a::kTop, {0, -kCutsceneTopBar}, {kScreenW, 2}, Color{0.4f, 0.86f, 1, 0.5f});
    block(rt, "BottomEdge", o, a::kBottom, {0, kCutsceneBottomBar}, {kScreenW, 2}, Color{0.4f, 0.86f, 1, 0.5f});
}

// White flashes in the film: blasts on the first world, and the launch.
void flashes(engine::Runtime& rt, engine::SceneObject& opening, float attackAt, float launchAt) {
    auto& o = ui::fill(rt, "Flashes", opening, 0, kCutsceneBottomBar, 0, kCutsceneTopBar);
    auto& img = ui::image(o, "ui_white", Color{1, 0.95f, 0.9f, 0});
    img.raycastTarget = false;
    // A flash climbs in 0.05 s and falls back in 0.45 s. The list is built in time order, which
    // holds as long as the launch comes more than 8.2 s after the attack starts.
    std::vector<Keyframe> keys{{0, 0}};
    for (const auto& [at, peak] : {std::pair{attackAt + 1.6f, 0.45f}, std::pair{attackAt + 5.2f, 0.35f},
                                   std::pair{attackAt + 8.1f, 0.5f}, std::pair{launchAt + 0.4f, 0.6f}}) {
        keys.push_back({at - 0.05f, 0});
        keys.push_back({at, peak});
        keys.push_back({at + 0.45f, 0});
    }
    AnimationClip flash = clip("Flash", kLong);
    flash.curve(AnimProperty::Alpha, std::move(keys));
    animate(o, std::move(flash));
}

// --- the dialogue

engine::SceneObject& speakerCard(engine::Runtime& rt, engine::SceneObject& parent, const story::Speaker& who,
                                 int index) {
    // Box, portrait and name hang under one hidden card, so showing the card brings up the three
    // together. The spoken text is not part of it: the speakers share one label.
    auto& card = ui::fill(rt, "Speaker" + std::to_string(index), parent);
    // The speaker's box behind the line; narration has none and reads as a caption.
    auto& box = ui::node(rt, "Box", card, a::kBottomLeft, kBoxAt, kBoxSize);
    ui::panel(box, Color{0.55f, 0.65f, 1, 0.3f}).raycastTarget = false;
    auto& portrait = ui::node(rt, "Portrait", card, a::kBottomLeft, kPortraitAt, kPortrait);
    ui::image(portrait, who.portrait).raycastTarget = false;
    ui::labelNode(rt, "Name", card, a::kBottomLeft, kNameAt, {150, 22}, who.name, 15, c::kGold,
                  engine::TextAlign::Center, true);
    card.setActive(false);
    return card;
}

engine::Text& introCaption(engine::Runtime& rt, engine::SceneObject& root) {
    auto& o = ui::node(rt, "IntroLine", root, a::kBottom, {0, kIntroY}, kIntroSize);
    auto& text = ui::label(o, "", 24, c::kText, engine::TextAlign::Center, true);
    // Each line rises into place as it begins.
    auto& animation = o.addComponent<engine::Animation>();
    // The clip does not start when the caption is shown. The animator names it in defaultClip, so
    // the name "Rise" has to stay the same in both places.
    animation.playAutomatically = false;
    AnimationClip rise = clip("Rise", 0.4f);
    rise.curve(AnimProperty::Alpha, {{0, 0}, {0.4f, 1}});
    // Ends on kIntroY, where the node was built, so the caption comes to rest at its laid-out
    // place after rising 12.
    rise.curve(AnimProperty::AnchoredY, {{0, kIntroY - kIntroRise}, {0.4f, kIntroY}});
    animation.addClip(engine::makeClip(std::move(rise)));
    auto& animator = o.addComponent<engine::Animator>();
    animator.defaultClip = "Rise";
    animator.setEnabled(false);  // the cutscene runs it while a line shows
    return text;
}

}  // namespace

// Sums the first two intro lines, so the attack begins with the third: lines of 4 and 5.5 s would
// give 9.5. With fewer lines the sum stops at the last one, and with none it is 0.
double cutsceneAttackStarts() {
    const auto& lines = story::introLines();
    double at = 0;
    for (int i = 0; i < 2 && i < static_cast<int>(lines.size()); ++i)
        at += CutsceneDialogue::IntroLineSeconds(lines[i]);
    return at;
}

// The same sum over the first five lines. It counts from the start of the film, first part
// included, so it cannot be used as it is inside a layer that starts later.
double cutsceneLaunchStarts() {
    const auto& lines = story::introLines();
    double at = 0;
    for (int i = 0; i < 5 && i < static_cast<int>(lines.size()); ++i)
        at += CutsceneDialogue::IntroLineSeconds(lines[i]);
    return at;
}

CutsceneParts buildCutscene(engine::Runtime& rt) {
    BuildScope build(rt);
    CutsceneParts out;
    auto& root = rt.createObject("Cutscene");
    root.setActive(false);  // the menu shows it on the first start
    root.addComponent<engine::Canvas>().sortingOrder = kCutsceneSorting;
    root.addComponent<engine::RectTransform>().stretch();
    fitToScreen(root);
    // Dark behind the film, and it takes every touch: nothing of the menu is reached.
    ui::image(root, "ui_white", Color{0, 0, 0.02f, 1});
    out.root = &root;

    const auto attackAt = static_cast<float>(cutsceneAttackStarts());
    const auto secondPart = static_cast<float>(CutsceneDialogue::kOpeningFirstSeconds);
    const auto launchAt = static_cast<float>(cutsceneLaunchStarts());

    // The shots, in the order the cutscene counts them: 0 to 4 under everything, 5 to 8
    // switched by the opening, then the frame.
    auto& opening = ui::fill(rt, "Opening", root);
    out.opening = &opening;
    // A new layer put in before letterbox would shift the child indexes of those after it. The
    // order is also the drawing order, with later layers on top.
    sky(rt, opening);                            // 0
    stars(rt, opening);                          // 1
    dust(rt, opening);                           // 2
    title(rt, opening);                          // 3
    archiveMark(rt, opening);                    // 4
    pilots(rt, opening, launchAt - secondPart);  // 5: from 30 s
    attack(rt, opening, attackAt);               // 6: until 30 s
    launch(rt, opening, launchAt - secondPart);  // 7: from 30 s
    fleet(rt, opening, attackAt);                // 8: until 30 s
    letterbox(rt, opening);
    flashes(rt, opening, attackAt, launchAt);
    // Hiding these two holds back their clips until the cutscene shows them. Their time therefore
    // starts at 0 with the second part, which is why pilots and launch are given launchAt less the
    // first part's seconds.
    for (int hidden : {CutsceneDialogue::kSecondPartShotA, CutsceneDialogue::kSecondPartShotB})
        opening.child(hidden)->setActive(false);

    auto& cutscene = root.addComponent<CutsceneDialogue>();
    out.dialogue = &cutscene;
    out.intro = &introCaption(rt, root);
    cutscene.StartingdialogueEditor = out.intro;
    cutscene.StartingdialogueLines = story::introLines();

    auto& dialogue = ui::fill(rt, "Dialogue", root);
    std::vector<engine::SceneObject*> cards;
    // Cards are added in the speakers' order, so a line's speaker number serves as the index into
    // both lists.
    for (std::size_t i = 0; i < story::speakers().size(); ++i)
        cards.push_back(&speakerCard(rt, dialogue, story::speakers()[i], static_cast<int>(i)));
    out.line = &ui::labelNode(rt, "Line", dialogue, a::kBottomLeft, kLineAt, kLineSize, "", 21, c::kText,
                              engine::TextAlign::Left, false);
    out.line->valign = engine::TextVAlign::Top;
    const GameAssets& assets = GameAssets::of(rt);
    for (const story::Line& l : story::dialogue()) {
        DialogueLine line;
        line.dialogueText = l.text;
        // A number outside the list, such as -1, leaves the line with neither card nor voice.
        if (l.speaker >= 0 && static_cast<std::size_t>(l.speaker) < cards.size()) {
            line.Character = cards[static_cast<std::size_t>(l.speaker)];
            line.voiceClip = assets.clip(story::speakers()[static_cast<std::size_t>(l.speaker)].voice);
        }
        // The two lists grow together, one entry per line. The entries of dialogueEditor point to
        // the same label, so the lines take turns in one place.
        cutscene.dialogueLines.push_back(line);
        cutscene.dialogueEditor.push_back(out.line);
    }

    auto& next = ui::button(rt, "Continue", dialogue, a::kBottomRight, kContinueAt, kContinueSize, "CONTINUE",
                            ui::ButtonStyle::Green, 22);
    next.object().setActive(false);
    cutscene.ContinueBtn = &next.object();
    out.continueButton = &next;
    engine::Ref<CutsceneDialogue> target = &cutscene;
    next.onClick.addListener(cutscene, [target] {
        if (target) target->NextDialogue();
    });

    // Hung on the root and not on the dialogue node, so it does not depend on the dialogue being
    // visible, and added late enough to lie over the film.
    auto& skip = ui::button(rt, "Skip", root, a::kTopRight, kSkipAt, kSkipSize, "SKIP", ui::ButtonStyle::Blue, 18);
    skip.onClick.addListener(cutscene, [target] {
        if (target) target->Skip();
    });
    out.skipButton = &skip;

    auto& voice = root.addComponent<engine::AudioSource>();
    // Nothing sounds when the cutscene appears: the voice clip differs from line to line and is
    // kept with the dialogue lines.
    voice.playOnAwake = false;
    cutscene.voiceSource = &voice;
    return out;
}

}  // namespace nebula
