/*
 * Makes the templates for the player's drones and for the helper drone. Each template holds a
 * builder that puts an object together from parts: picture, guns, collider and components. The
 * differences between drones come from the rows of kDrones, while one builder serves them all.
 * Bullets are made beforehand and captured, whereas sprites and clips are looked up in the builder
 * through the object's own runtime. Within a builder the order matters where a size is read from a
 * sprite set before.
 */
#include "scenes/shared/DroneTemplates.h"

#include <string>

#include "level/HelperDroneMount.h"
#include "level/HelperGun.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/PlayerShooting.h"
#include "level/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The two shot pictures that the table below chooses between; the helper's shot uses the laser as
// well.
constexpr const char* kLaser = "bullet_player";
constexpr const char* kPlasma = "bullet_player_power";

// Faster drones fire lighter lasers; heavy ones slower plasma that hits twice as hard.
// clang-format off
constexpr std::array<DroneTuning, kDroneTemplateCount> kDrones{{
    {"Sparrow", 2.0f, {0, 0.55f, 0}, {0.32f, 0.20f, 0}, {0.42f, -0.22f, 0}, {kLaser, 1, 15, {0.55f, 0.9f, 1}}, {0.52f, 0.65f}, -0.5f},
    {"Kestrel", 2.3f, {0, 0.58f, 0}, {0.42f, 0.12f, 0}, {0.50f, -0.25f, 0}, {kLaser, 1, 16, {1, 0.55f, 0.85f}}, {0.55f, 0.67f}, -0.52f},
    {"Hornet",  2.6f, {0, 0.52f, 0}, {0.26f, 0.30f, 0}, {0.36f, -0.18f, 0}, {kLaser, 1, 17, {0.6f, 1, 0.5f}}, {0.47f, 0.63f}, -0.48f},
    {"Falcon",  1.6f, {0, 0.56f, 0}, {0.40f, 0.18f, 0}, {0.48f, -0.20f, 0}, {kPlasma, 2, 13, {1, 0.7f, 0.35f}}, {0.57f, 0.67f}, -0.5f},
    {"Manta",   2.8f, {0, 0.48f, 0}, {0.52f, 0.05f, 0}, {0.55f, -0.30f, 0}, {kLaser, 1, 16, {0.75f, 0.6f, 1}}, {0.67f, 0.55f}, -0.45f},
    {"Wasp",    3.0f, {0, 0.60f, 0}, {0.30f, 0.26f, 0}, {0.40f, -0.22f, 0}, {kLaser, 1, 18, {1, 0.9f, 0.4f}}, {0.48f, 0.67f}, -0.52f},
    {"Raven",   1.8f, {0, 0.55f, 0}, {0.45f, 0.15f, 0}, {0.50f, -0.28f, 0}, {kPlasma, 2, 14, {0.4f, 1, 0.9f}}, {0.58f, 0.67f}, -0.5f},
    {"Viper",   3.2f, {0, 0.62f, 0}, {0.36f, 0.22f, 0}, {0.44f, -0.24f, 0}, {kLaser, 1, 18, {1, 0.45f, 0.4f}}, {0.52f, 0.68f}, -0.55f},
    {"Titan",   2.0f, {0, 0.50f, 0}, {0.55f, 0.10f, 0}, {0.58f, -0.30f, 0}, {kPlasma, 2, 13, {0.5f, 0.7f, 1}}, {0.68f, 0.65f}, -0.5f},
    {"Phantom", 3.4f, {0, 0.58f, 0}, {0.40f, 0.20f, 0}, {0.48f, -0.22f, 0}, {kLaser, 1, 19, {1, 0.5f, 1}}, {0.53f, 0.67f}, -0.52f},
    {"Nova",    2.4f, {0, 0.56f, 0}, {0.48f, 0.16f, 0}, {0.54f, -0.26f, 0}, {kPlasma, 2, 15, {1, 1, 1}}, {0.60f, 0.67f}, -0.5f},
    {"Zenith",  2.8f, {0, 0.62f, 0}, {0.44f, 0.24f, 0}, {0.52f, -0.24f, 0}, {kPlasma, 2, 16, {1, 0.85f, 0.3f}}, {0.58f, 0.70f}, -0.55f},
}};
// clang-format on

constexpr int kDroneSorting = 20;
constexpr float kShotVolume = 0.28f;
// The same distance serves both sides: the right point is at (1.05, -0.35) and the left one at
// (-1.05, -0.35).
constexpr Vec3 kHelperOffset{1.05f, -0.35f, 0};  // right helper; the left one mirrors it
constexpr float kHelperFireRate = 3;
constexpr PlayerShotLook kHelperShot{kLaser, 1, 15, {0.6f, 1, 0.8f}};
constexpr float kEntrySeconds = 0.9f;
constexpr float kEntryRise = 1.7f;  // the drone rises this far into its place

// The heights are built from kDroneStart, which is also the template's start position, so the
// entry ends where the drone is meant to stand. It begins 1.7 lower and takes 0.9 seconds.
engine::AnimationClipPtr entryClip() {
    engine::AnimationClip clip;
    clip.name = "entry";
    clip.length = kEntrySeconds;
    // Position only: the level flow may stop the clip at any moment (the tutorial does at
    // once), and the pose it stops in must still be a whole, visible drone.
    clip.curve(engine::AnimProperty::PositionY, {{0, kDroneStart.y - kEntryRise}, {kEntrySeconds, kDroneStart.y}});
    return engine::makeClip(std::move(clip));
}

// Ping-pong runs the clip forward and then back, so the bubble grows by 8 percent and fades from
// 0.95 to 0.7 in 0.8 seconds, then returns without a jump. A full pulse takes 1.6 seconds.
engine::AnimationClipPtr shieldPulse() {
    engine::AnimationClip clip;
    clip.name = "pulse";
    clip.length = 0.8f;
    clip.wrap = engine::WrapMode::PingPong;
    clip.curve(engine::AnimProperty::ScaleX, {{0, 1}, {0.8f, 1.08f}});
    clip.curve(engine::AnimProperty::ScaleY, {{0, 1}, {0.8f, 1.08f}});
    clip.curve(engine::AnimProperty::Alpha, {{0, 0.95f}, {0.8f, 0.7f}});
    return engine::makeClip(std::move(clip));
}

// Makes a gun as a child of the drone, so its position is relative and it moves along with the
// drone. The name is the child's name in the scene, and each gun gets its own muzzle flash.
engine::SceneObject& mount(engine::SceneObject& drone, const char* name, Vec3 at) {
    auto& g = drone.runtime().createObject(name, &drone);
    g.transform().setLocalPosition(at);
    addMuzzleFlash(g);
    return g;
}

// The number picks the picture, drone_0 for the first row, and the tuning gives the rest. The
// bullet is made once here, not in the builder, so all drones built from this template share one
// bullet template.
engine::Template droneTemplate(int number, const DroneTuning& tuning, const EffectTemplates& effects) {
    const engine::Template bullet = makePlayerBullet(std::string(tuning.name) + "Shot", tuning.shot);
    const engine::Template explosion = effects.bigExplosion;
    const std::string sprite = "drone_" + std::to_string(number);
    return engine::makeTemplate(
        tuning.name,
        [tuning, bullet, explosion, sprite](engine::SceneObject& o) {
            engine::Runtime& rt = o.runtime();
            const GameAssets& assets = GameAssets::of(rt);
            o.tag = std::string(tags::kPlayer);
            o.addComponent<engine::SpriteRenderer>().sprite = assets.sprite(sprite);
            o.getComponent<engine::SpriteRenderer>()->sortingOrder = kDroneSorting;
            addThruster(o, {0, tuning.thrusterY, 0}, 0.28f);

            auto& shield = rt.createObject("Shield", &o);
            auto& bubble = shield.addComponent<engine::SpriteRenderer>();
            bubble.sprite = assets.sprite("shield");
            bubble.additive = true;
            // Two above the drone's 20, so the bubble is drawn over the drone. It starts inactive
            // and is handed to Player as shieldObject.
            bubble.sortingOrder = kDroneSorting + 2;
            shield.addComponent<engine::Animation>().addClip(shieldPulse());
            shield.setActive(false);

            // The table holds only the right side; the left guns get the negated x. For Sparrow
            // the right gun at (0.32, 0.20) gives a left one at (-0.32, 0.20), so the two sides
            // cannot drift apart.
            const Vec3 left{-tuning.rightGun.x, tuning.rightGun.y, 0};
            const Vec3 leftDown{-tuning.rightDownGun.x, tuning.rightDownGun.y, 0};
            auto& central = mount(o, "CentralGun", tuning.centralGun);
            auto& right = mount(o, "RightGun", tuning.rightGun);
            auto& leftGun = mount(o, "LeftGun", left);
            auto& rightDown = mount(o, "RightDownGun", tuning.rightDownGun);
            auto& leftDownGun = mount(o, "LeftDownGun", leftDown);

            auto& body = o.addComponent<Player>();
            body.destructionFX = explosion;
            body.shieldObject = &shield;

            auto& sound = o.addComponent<engine::AudioSource>();
            // Keeps the source silent when the drone appears; it is there for the shots.
            sound.playOnAwake = false;
            sound.volume = kShotVolume;

            auto& guns = o.addComponent<PlayerShooting>();
            guns.setEnabled(false);  // the level flow switches it on after the entry
            guns.fireRate = tuning.fireRate;
            guns.projectileObject = bullet;
            guns.firing = assets.clip("shot");
            guns.guns.centralGun = &central;
            guns.guns.rightGun = &right;
            guns.guns.leftGun = &leftGun;
            guns.guns.rightDownGun = &rightDown;
            guns.guns.leftDownGun = &leftDownGun;

            o.addComponent<PlayerMoving>();
            o.addComponent<engine::Animation>().addClip(entryClip());
            // Read from the renderer, so the sprite must be set by now. The hitbox is a share of
            // the picture: Sparrow's 0.52 and 0.65 give a box about half as wide and two thirds as
            // high, which lets shots graze the wing tips.
            const engine::Vec2 picture = o.getComponent<engine::SpriteRenderer>()->size();
            o.addComponent<engine::BoxCollider2D>(engine::Vec2{picture.x * tuning.hitboxShare.x, picture.y * tuning.hitboxShare.y})
                .setIsTrigger(true);

            // These two children are empty places without a picture; HelperDroneMount gets their
            // transforms. As children of the drone they follow its movement.
            auto& leftShip = rt.createObject("LeftShip", &o);
            leftShip.transform().setLocalPosition({-kHelperOffset.x, kHelperOffset.y, 0});
            auto& rightShip = rt.createObject("RightShip", &o);
            rightShip.transform().setLocalPosition(kHelperOffset);
            auto& helpers = o.addComponent<HelperDroneMount>();
            helpers.leftPoint = &leftShip.transform();
            helpers.rightPoint = &rightShip.transform();
        },
        kDroneStart);
}

}  // namespace

// The table is a constant of the program, so the reference stays valid throughout. A row's index
// here is the same number that makeDroneTemplates uses.
const std::array<DroneTuning, kDroneTemplateCount>& droneTunings() { return kDrones; }

// Built like the drones but with a single gun component and no start position given. The bullet
// template is made once and shared by the helpers.
engine::Template makeHelperDroneTemplate() {
    const engine::Template bullet = makePlayerBullet("HelperShot", kHelperShot);
    return engine::makeTemplate("HelperDrone", [bullet](engine::SceneObject& o) {
        o.tag = std::string(tags::kHelperDrone);
        auto& r = o.addComponent<engine::SpriteRenderer>();
        r.sprite = GameAssets::of(o.runtime()).sprite("helper_drone");
        // One below the drone, so a helper that overlaps it is drawn behind it.
        r.sortingOrder = kDroneSorting - 1;
        // The size comes from the sprite set above, so this line cannot move before it. The box
        // covers 70 percent of the picture on both axes.
        o.addComponent<engine::BoxCollider2D>(r.size() * 0.7f).setIsTrigger(true);
        auto& gun = o.addComponent<HelperGun>();
        gun.bullet = bullet;
        gun.fireRate = kHelperFireRate;
    });
}

// The loop index is the row in kDrones, the number in the picture's name and the place in the
// returned list. Moving a row therefore gives that drone another picture, and new drones belong at
// the end.
std::vector<engine::Template> makeDroneTemplates(const EffectTemplates& effects) {
    std::vector<engine::Template> out;
    for (int i = 0; i < kDroneTemplateCount; ++i)
        out.push_back(droneTemplate(i, kDrones[static_cast<std::size_t>(i)], effects));
    return out;
}

}  // namespace nebula
