#pragma once
// The autoplay bot: reads the level scene each frame and moves one finger the way a player
// would (the drag is relative), dodging enemy fire, lining up under the enemies, picking up
// pickups when safe, and tapping the bombs, the revive offer and the tutorial's button.
// It only feeds the input; call update() once a frame before the input begins its frame.
// It keeps no clock and draws no random numbers, so a seeded run replays exactly.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider2D.h"

namespace engine {
class Runtime;
class Input;
class Camera;
class SceneObject;
}  // namespace engine

namespace nebula {

class AutoPilot {
public:
    struct Settings {
        float lookAhead = 0.6f;     // seconds of enemy flight it looks ahead
        float maxSpeed = 12;        // world units a second the finger moves the drone at most
        float clearance = 0.3f;     // world units kept between the drone and a bullet
        int bombCrowd = 3;          // enemies together that are worth a bomb
        float bombRadius = 3.0f;    // world units around the first enemy a bomb meets
        float bombCooldown = 2.0f;  // seconds between two bombs
        float reviveDelay = 0.5f;   // seconds it looks at the revive offer before it answers
    };

    // What the bot is doing, for tests and the log.
    enum class Mode { Idle, Flying, Tapping, Stopped };

    explicit AutoPilot(engine::Runtime& runtime);
    AutoPilot(engine::Runtime& runtime, Settings settings);

    // Feeds this frame's finger events (before Input::beginFrame).
    void update();

    Mode mode() const { return mode_; }
    // Bombs and UI taps it has made.
    int bombsThrown() const { return bombsThrown_; }
    int taps() const { return taps_; }
    // Where it wants the drone (world units), for tests.
    engine::Vec2 goal() const { return goal_; }

private:
    // A moving thing seen on earlier frames, with its velocity from position deltas.
    struct Track {
        engine::Life life;
        engine::Vec2 position;
        engine::Vec2 velocity;
        long long seenFrame = 0;
        bool measured = false;
    };
    struct Body {
        engine::Vec2 position;
        engine::Vec2 velocity;
        engine::Vec2 half;  // half extents in world units
        const engine::LifeToken* id = nullptr;
    };
    // One moment of the look-ahead along the drone's way.
    struct Moment {
        float s;
        engine::Vec2 me;
        float urgency;
    };
    enum class TapStep { None, Lift, Press, Release };

    engine::Vec2 observe(engine::SceneObject& object, engine::Vec2 half, Body& out);
    void forgetStale();
    void collectScene();
    // Bodies of the objects, seen this frame.
    void observeAll(const std::vector<engine::SceneObject*>& objects, engine::Vec2 half, std::vector<Body>& out);
    void collectThreats(const engine::SceneObject& drone);
    engine::Vec2 chooseTarget(engine::Vec2 drone, engine::Vec2 droneHalf);
    // An axis-aligned box in world units, grown point by point.
    struct Box {
        engine::Vec2 min;
        engine::Vec2 max;
        void take(engine::Vec2 p) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    };
    // The costs of a place besides its danger, added to it in this order.
    struct Costs {
        float goal, move, steady;
        bool steadyCounts;
        float total(float danger) const {
            float cost = danger;
            cost += goal;
            cost += move;
            if (steadyCounts) cost += steady;
            return cost;
        }
    };
    float danger(engine::Vec2 from, engine::Vec2 to, engine::Vec2 droneHalf) const;
    // With `other`, gives up (infinity) as soon as the place's whole cost reaches `best`.
    float danger(engine::Vec2 from, engine::Vec2 to, engine::Vec2 droneHalf, const std::vector<Body>& threats,
                 const Costs* other = nullptr, float best = 0) const;
    bool outOfReach(const Body& threat, const Box& way, engine::Vec2 droneHalf) const;
    bool wantBomb(engine::Vec2 drone) const;

    // Finger handling.
    void fly(engine::Vec2 worldDelta);
    void lift();
    bool tap(engine::SceneObject* button);
    void runTap();
    engine::Vec2 anchor() const;
    bool freeOfUi(engine::Vec2 screen) const;

    bool handlePanels();
    // One log line on what was near the drone when it was lost (for balancing).
    void reportLoss() const;

    engine::Runtime& runtime_;
    engine::Input& input_;
    Settings settings_;
    Mode mode_ = Mode::Idle;
    long long frame_ = 0;

    // The finger.
    bool down_ = false;
    int fingerId_ = 0;
    engine::Vec2 finger_;
    float pixelsPerUnit_ = 54;

    // A tap in progress.
    TapStep tapStep_ = TapStep::None;
    engine::Vec2 tapPoint_;
    int afterTapBomb_ = -1;

    std::unordered_map<const engine::LifeToken*, Track> tracks_;
    std::vector<engine::SceneObject*> bulletObjects_;  // enemy bullets, this frame
    std::vector<engine::SceneObject*> enemyObjects_;   // living enemies
    std::vector<engine::SceneObject*> bonusObjects_;   // pickups
    std::vector<Body> threats_;
    std::vector<Body> near_;  // the threats near enough to weigh this frame
    mutable std::vector<Moment> steps_;  // scratch of danger(): the moments of the way being weighed
    std::vector<Body> enemies_;
    std::vector<Body> pickups_;
    // Held, not just its address: a dead enemy's freed token may be reused by a new one.
    engine::Life target_;
    engine::Vec2 goal_;
    engine::Vec2 plan_;
    bool hasPlan_ = false;
    double lastBombAt_ = -1e9;
    double panelSince_ = -1;
    double now_ = 0;
    int bombsThrown_ = 0;
    bool hadDrone_ = false;
    engine::Vec2 lastDrone_;
    std::vector<Body> lastThreats_;
    int taps_ = 0;
};

}  // namespace nebula
