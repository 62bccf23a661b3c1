#include "bot/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/PlayerPreference.h"
#include "level/Enemy.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/Projectile.h"
#include "level/Tags.h"
#include "menus/ReviveHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiInput.h"

namespace nebula {

namespace {

constexpr double kFrame = engine::Runtime::kDefaultFrame;
// Steps of the look-ahead: small enough that a fast bullet cannot jump over the drone.
constexpr float kLookStep = 1.0f / 30.0f;
// How fast the drone's bullets climb, to lead a moving target.
constexpr float kOwnBulletSpeed = 14;
// The finger stays this far inside the screen; nearer the edge it is lifted and put down again.
constexpr float kEdgeMargin = 40;
// Costs of the plan: a hit outweighs everything, then closeness to the goal.
constexpr float kHitCost = 1000;
constexpr float kGrazeCost = 150;
constexpr float kNearMissBand = 0.8f;
constexpr float kNearMissCost = 30;
constexpr float kGoalXCost = 2.0f;
constexpr float kGoalYCost = 1.0f;
constexpr float kMoveCost = 0.15f;
constexpr float kSteadyCost = 0.4f;
// Rounding room for the quick test that a threat is too far away to matter.
constexpr float kBoxSlack = 0.01f;

bool showing(const engine::Ref<engine::SceneObject>& object) { return object && object->activeInHierarchy(); }

// Every active button under (and on) an object, in hierarchy order.
void buttonsUnder(engine::SceneObject& root, std::vector<engine::SceneObject*>& out) {
    if (!root.activeInHierarchy()) return;
    if (auto* b = root.getComponent<engine::Button>(); b && b->enabled() && b->interactable) out.push_back(&root);
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::SceneObject* c = root.child(i)) buttonsUnder(*c, out);
}

bool isInside(const engine::SceneObject* object, const engine::SceneObject* root) {
    for (const engine::SceneObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

}  // namespace

AutoPilot::AutoPilot(engine::Runtime& runtime) : AutoPilot(runtime, Settings{}) {}

AutoPilot::AutoPilot(engine::Runtime& runtime, Settings settings)
    : runtime_(runtime), input_(engine::Input::of(runtime)), settings_(settings) {}

void AutoPilot::update() {
    ++frame_;
    now_ = static_cast<double>(frame_) * kFrame;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        lift();
        mode_ = Mode::Idle;
        return;
    }
    pixelsPerUnit_ = camera->pixelsPerUnit();
    if (tapStep_ != TapStep::None) {
        runTap();
        return;
    }
    Player* player = Player::instance.get();
    if (hadDrone_ && !player) reportLoss();
    hadDrone_ = false;
    if (handlePanels()) return;

    PlayerMoving* moving = player ? player->getComponent<PlayerMoving>() : nullptr;
    if (!player || !player->object().activeInHierarchy() || !moving || !moving->enabled()) {
        // No drone to steer (between lives, before it arrives, during the take-off).
        lift();
        mode_ = Mode::Idle;
        forgetStale();
        return;
    }
    mode_ = Mode::Flying;

    engine::SceneObject& drone = player->object();
    Body me;
    const engine::Vec2 here = observe(drone, {0.4f, 0.4f}, me);
    collectScene();
    observeAll(enemyObjects_, {0.5f, 0.5f}, enemies_);  // first: the threats take their bodies
    collectThreats(drone);
    observeAll(bonusObjects_, {0.3f, 0.3f}, pickups_);
    forgetStale();
    hadDrone_ = true;
    lastDrone_ = here;
    lastThreats_ = threats_;

    // A tap keeps the drone still for three frames: only when standing still is safe.
    if (wantBomb(here) && danger(here, here, me.half) == 0) {
        LevelManager* level = LevelManager::instance.get();
        for (int i = 0; level && i < 3; ++i) {
            if (level->PattyBurgersValues[static_cast<std::size_t>(i)] <= 0) continue;
            if (tap(level->PattyBurgerButtons[static_cast<std::size_t>(i)].get())) {
                lastBombAt_ = now_;
                ++bombsThrown_;
                return;
            }
        }
        lastBombAt_ = now_;  // no button to press: do not try again every frame
    }

    const engine::Vec2 target = chooseTarget(here, me.half);
    engine::Vec2 step = target - here;
    const float reach = settings_.maxSpeed * static_cast<float>(kFrame);
    if (step.length() > reach) step = step * (reach / step.length());
    // The borders hold the drone anyway; a finger pushing against them only drifts away.
    const Borders& b = moving->borders;
    step.x = std::clamp(here.x + step.x, b.minX, std::max(b.minX, b.maxX)) - here.x;
    step.y = std::clamp(here.y + step.y, b.minY, std::max(b.minY, b.maxY)) - here.y;

    // A finger far from the middle comes back while holding still is safe, so it has room to dodge.
    if (down_ && step.lengthSquared() < 1e-6f && danger(here, here, me.half) == 0 &&
        (finger_ - anchor()).length() > 120) {
        lift();
        return;
    }
    fly(step);
}

engine::Vec2 AutoPilot::observe(engine::SceneObject& object, engine::Vec2 half, Body& out) {
    const engine::Vec3 p = object.transform().position();
    out.position = {p.x, p.y};
    out.half = half;
    if (auto* collider = object.getComponent<engine::Collider2D>(); collider && collider->enabled()) {
        const engine::Bounds2D bounds = collider->bounds();
        out.position = bounds.center();
        out.half = bounds.size() * 0.5f;
    }
    out.id = object.life().get();
    Track& track = tracks_[out.id];
    if (!track.life) {
        track.life = object.life();
        track.position = out.position;
    } else if (track.seenFrame == frame_ - 1) {
        track.velocity = (out.position - track.position) * static_cast<float>(1.0 / kFrame);
        track.measured = true;
    }
    track.position = out.position;
    track.seenFrame = frame_;
    out.velocity = track.velocity;
    return out.position;
}

void AutoPilot::forgetStale() {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!it->second.life->alive || it->second.seenFrame < frame_ - 1)
            it = tracks_.erase(it);
        else
            ++it;
    }
}

void AutoPilot::collectScene() {
    // One pass over the objects for the three kinds the bot looks at.
    bulletObjects_.clear();
    enemyObjects_.clear();
    bonusObjects_.clear();
    for (const auto& owned : runtime_.objects()) {
        engine::SceneObject* o = owned.get();
        if (!o->alive() || o->destroyRequested() || !o->activeInHierarchy()) continue;
        if (o->tag == tags::kEnemy) {
            if (auto* e = o->getComponent<Enemy>(); !e || !e->isDied) enemyObjects_.push_back(o);
        } else if (o->tag == tags::kBonus) {
            bonusObjects_.push_back(o);
        } else if (o->tag == tags::kProjectile) {
            // Shots are made only by the bullet templates, which tag them; looking through
            // every other object's components for one was a tenth of the bot's time.
            for (const auto& c : o->components())
                if (auto* p = engine::detail::componentCast<Projectile>(c.get()); p && p->enemyBullet) bulletObjects_.push_back(o);
        }
    }
}

void AutoPilot::observeAll(const std::vector<engine::SceneObject*>& objects, engine::Vec2 half,
                           std::vector<Body>& out) {
    out.clear();
    for (engine::SceneObject* o : objects) {
        Body body;
        observe(*o, half, body);
        out.push_back(body);
    }
}

void AutoPilot::collectThreats(const engine::SceneObject& drone) {
    threats_.clear();
    const engine::Vec3 d = drone.transform().position();
    const engine::Vec2 here{d.x, d.y};
    const float own = settings_.maxSpeed * settings_.lookAhead + 2;
    // Only what could reach the drone within the look-ahead matters.
    auto take = [&](const Body& body) {
        const float reach = body.velocity.length() * settings_.lookAhead + own + body.half.x + body.half.y;
        if ((body.position - here).length() <= reach) threats_.push_back(body);
    };
    for (engine::SceneObject* o : bulletObjects_) {
        Body body;
        observe(*o, {0.15f, 0.15f}, body);
        take(body);
    }
    for (const Body& e : enemies_) take(e);
}

engine::Vec2 AutoPilot::chooseTarget(engine::Vec2 drone, engine::Vec2 droneHalf) {
    const engine::Camera* camera = engine::Camera::main();
    const float bottom = camera->viewportToWorldPoint({0, 0, 0}).y;
    const float top = camera->viewportToWorldPoint({0, 1, 0}).y;
    const float left = camera->viewportToWorldPoint({0, 0, 0}).x;
    const float right = camera->viewportToWorldPoint({1, 0, 0}).x;
    const PlayerMoving* moving = PlayerMoving::instance.get();
    const float minX = moving ? moving->borders.minX : left + 1.5f;
    const float maxX = moving ? std::max(minX, moving->borders.maxX) : right - 1.5f;
    const float minY = moving ? moving->borders.minY : bottom + 1.5f;
    const float maxY = moving ? std::max(minY, moving->borders.maxY) : top - 1.5f;
    // Low on the screen, inside the bottom third.
    const float homeY = std::clamp(bottom + (top - bottom) * 0.2f, minY, maxY);

    // The goal: a pickup within reach, else the column under the chosen enemy.
    engine::Vec2 goal{std::clamp(0.0f, minX, maxX), homeY};
    bool chasing = false;
    for (const Body& p : pickups_) {
        const engine::Vec2 at = p.position + p.velocity * 0.3f;
        if (at.y < minY - 0.5f || at.y > drone.y + 5 || at.x < minX - 1 || at.x > maxX + 1) continue;
        if (!chasing || std::abs(at.x - drone.x) < std::abs(goal.x - drone.x)) {
            goal = {std::clamp(at.x, minX, maxX), std::clamp(at.y, minY, homeY + 3)};
            chasing = true;
        }
    }
    if (!chasing && !enemies_.empty()) {
        const Body* chosen = nullptr;
        for (const Body& e : enemies_)
            if (e.id == target_.get() && e.position.y < top - 0.3f) chosen = &e;
        if (!chosen) {
            // The lowest enemy in view; among those about as low, the densest column.
            float lowest = std::numeric_limits<float>::max();
            for (const Body& e : enemies_)
                if (e.position.y < top - 0.3f) lowest = std::min(lowest, e.position.y);
            int best = -1;
            for (const Body& e : enemies_) {
                if (e.position.y > lowest + 1.0f || e.position.y >= top - 0.3f) continue;
                int column = 0;
                for (const Body& o : enemies_)
                    if (std::abs(o.position.x - e.position.x) < 1.0f) ++column;
                if (column > best) {
                    best = column;
                    chosen = &e;
                }
            }
        }
        if (chosen) {
            target_ = tracks_.at(chosen->id).life;
            const float rise = std::max(0.0f, chosen->position.y - drone.y);
            goal.x = std::clamp(chosen->position.x + chosen->velocity.x * (rise / kOwnBulletSpeed), minX, maxX);
        }
    }
    goal_ = goal;

    // Try places around the drone; keep the one that is safe and nearest the goal.
    engine::Vec2 bestPlace = drone;
    float bestCost = std::numeric_limits<float>::max();
    const float ys[] = {0.0f, -1.0f, 1.0f, homeY - drone.y, goal.y - drone.y};
    constexpr int kColumns = 17;
    float xs[kColumns];
    for (int k = 0; k < kColumns; ++k)
        xs[k] = std::clamp(drone.x + 0.5f * static_cast<float>(k - kColumns / 2), minX, maxX);
    // The same place weighed twice costs the same and cannot win the second time (a strictly
    // lower cost is needed), so rows at the same height and columns pressed together against a
    // border are weighed once. Near the home line three of the five rows often coincide.
    engine::Vec2 places[std::size(ys) * kColumns + 1];
    std::size_t count = 0;
    float rowsTaken[std::size(ys)];
    std::size_t rowCount = 0;
    for (float dy : ys) {
        const float y = std::clamp(drone.y + dy, minY, maxY);
        if (std::find(rowsTaken, rowsTaken + rowCount, y) != rowsTaken + rowCount) continue;
        rowsTaken[rowCount++] = y;
        for (int k = 0; k < kColumns; ++k)
            if (k == 0 || xs[k] != xs[k - 1]) places[count++] = {xs[k], y};
    }
    const engine::Vec2 goalPlace{std::clamp(goal.x, minX, maxX), std::clamp(goal.y, minY, maxY)};
    if (std::find(places, places + count, goalPlace) == places + count) places[count++] = goalPlace;
    Box reach{drone, drone};
    for (std::size_t i = 0; i < count; ++i) reach.take(places[i]);
    // Only threats that can come near some way out of here are weighed for each place.
    near_.clear();
    for (const Body& t : threats_)
        if (!outOfReach(t, reach, droneHalf)) near_.push_back(t);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vec2 place = places[i];
        const Costs other{kGoalXCost * std::abs(place.x - goal.x) + kGoalYCost * std::abs(place.y - goal.y),
                          kMoveCost * (place - drone).length(), kSteadyCost * (place - plan_).length(), hasPlan_};
        // Danger only adds to a cost: a place whose other costs already reach the best one's
        // cannot win, and weighing its threats stops once they do.
        if (other.total(0) >= bestCost) continue;
        const float cost = other.total(danger(drone, place, droneHalf, near_, &other, bestCost));
        if (cost < bestCost) {
            bestCost = cost;
            bestPlace = place;
        }
    }
    plan_ = bestPlace;
    hasPlan_ = true;
    return bestPlace;
}

bool AutoPilot::outOfReach(const Body& t, const Box& way, engine::Vec2 droneHalf) const {
    // Farther than every band of danger() from the box around the drone's way at every
    // moment of the look-ahead: such a threat adds nothing to the cost.
    const float band = std::max(kNearMissBand, settings_.clearance) + kBoxSlack;
    const engine::Vec2 end = t.position + t.velocity * (settings_.lookAhead + kLookStep);
    const float apartX = std::max(std::min(t.position.x, end.x) - way.max.x, way.min.x - std::max(t.position.x, end.x));
    const float apartY = std::max(std::min(t.position.y, end.y) - way.max.y, way.min.y - std::max(t.position.y, end.y));
    return std::max(apartX - droneHalf.x - t.half.x, apartY - droneHalf.y - t.half.y) >= band;
}

float AutoPilot::danger(engine::Vec2 from, engine::Vec2 to, engine::Vec2 droneHalf) const {
    return danger(from, to, droneHalf, threats_);
}

float AutoPilot::danger(engine::Vec2 from, engine::Vec2 to, engine::Vec2 droneHalf, const std::vector<Body>& threats,
                        const Costs* other, float best) const {
    const engine::Vec2 way = to - from;
    const float distance = way.length();
    Box box{from, from};
    box.take(to);
    // The drone's own way is the same for every threat: each moment's place and urgency once.
    steps_.clear();
    for (float s = 0; s <= settings_.lookAhead + 1e-4f; s += kLookStep) {
        const float travelled = std::min(distance, settings_.maxSpeed * s);
        // The sooner the hit, the worse: there is less time left to get away.
        steps_.push_back({s, distance > 0 ? from + way * (travelled / distance) : from, 2.0f - s / settings_.lookAhead});
    }
    float cost = 0;
    for (const Body& t : threats) {
        if (outOfReach(t, box, droneHalf)) continue;
        const float hx = droneHalf.x + t.half.x;
        const float hy = droneHalf.y + t.half.y;
        float nearest = std::numeric_limits<float>::max();
        bool grazed = false;
        for (const Moment& m : steps_) {
            const engine::Vec2 it = t.position + t.velocity * m.s;
            const float gx = std::abs(m.me.x - it.x) - hx;
            const float gy = std::abs(m.me.y - it.y) - hy;
            const float gap = std::max(gx, gy);
            const float urgency = m.urgency;
            if (gap < 0) {
                cost += kHitCost * urgency;
                nearest = -1;
                break;
            }
            // Inside the clearance: not a hit, but only worth it when nothing better is left.
            if (gap < settings_.clearance && !grazed) {
                cost += kGrazeCost * urgency;
                grazed = true;
            }
            nearest = std::min(nearest, gap);
        }
        if (nearest >= 0 && nearest < kNearMissBand) cost += kNearMissCost * (kNearMissBand - nearest);
        if (other && other->total(cost) >= best) return std::numeric_limits<float>::infinity();
    }
    return cost;
}

void AutoPilot::reportLoss() const {
    std::string text = "Autoplay: drone lost at " + std::to_string(lastDrone_.x) + ", " + std::to_string(lastDrone_.y);
    for (const Body& t : lastThreats_) {
        if ((t.position - lastDrone_).length() > 2.5f) continue;
        text += "; threat at " + std::to_string(t.position.x) + ", " + std::to_string(t.position.y) + " moving " +
                std::to_string(t.velocity.x) + ", " + std::to_string(t.velocity.y);
    }
    engine::logInfo(text);
}

bool AutoPilot::wantBomb(engine::Vec2 drone) const {
    const LevelManager* level = LevelManager::instance.get();
    // In the tutorial run the level holds no drone to throw from.
    if (!level || !level->player || now_ - lastBombAt_ < settings_.bombCooldown) return false;
    bool stocked = false;
    for (int v : level->PattyBurgersValues) stocked = stocked || v > 0;
    if (!stocked) return false;
    // The first enemy straight above is where the bomb goes off.
    const Body* first = nullptr;
    for (const Body& e : enemies_)
        if (e.position.y > drone.y && std::abs(e.position.x - drone.x) < 0.8f + e.half.x &&
            (!first || e.position.y < first->position.y))
            first = &e;
    int crowd = 0;
    int close = 0;
    for (const Body& e : enemies_) {
        if (first && (e.position - first->position).length() <= settings_.bombRadius) ++crowd;
        if ((e.position - drone).length() <= settings_.bombRadius + 1.5f) ++close;
    }
    return crowd >= settings_.bombCrowd || close >= settings_.bombCrowd;
}

bool AutoPilot::handlePanels() {
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        panelSince_ = -1;
        return false;
    }
    if (showing(level->winlosePanel)) {
        lift();
        mode_ = Mode::Stopped;
        return true;
    }
    if (showing(level->pausePanel)) {
        // Someone paused on purpose (or the window lost focus): wait for them.
        lift();
        mode_ = Mode::Idle;
        return true;
    }
    engine::SceneObject* panel = nullptr;
    if (showing(level->revivePanel)) panel = level->revivePanel.get();
    else if (showing(level->LetsPlayPanel)) panel = level->LetsPlayPanel.get();
    if (!panel) {
        panelSince_ = -1;
        return false;
    }
    lift();
    mode_ = Mode::Tapping;
    if (panelSince_ < 0) panelSince_ = now_;
    if (now_ - panelSince_ < settings_.reviveDelay) return true;
    panelSince_ = now_;  // one answer, then a fresh look if the panel stays

    std::vector<engine::SceneObject*> buttons;
    buttonsUnder(*panel, buttons);
    engine::SceneObject* choice = nullptr;
    if (panel == level->revivePanel.get()) {
        const ReviveHandler* revive = panel->getComponent<ReviveHandler>();
        const engine::SceneObject* coins = revive ? revive->reviveCoins.get() : nullptr;
        const engine::SceneObject* video = revive ? revive->reviveVideo.get() : nullptr;
        // Pay when the coins allow it, else decline (the bot watches no videos).
        if (coins && coins->activeInHierarchy() && PlayerPreference::Coin() >= ReviveHandler::kRevivePrice)
            choice = const_cast<engine::SceneObject*>(coins);
        for (engine::SceneObject* b : buttons)
            if (!choice && !isInside(b, coins) && !isInside(b, video)) choice = b;
    } else if (!buttons.empty()) {
        choice = buttons.front();
    }
    if (!choice || !tap(choice)) engine::logWarning("Autoplay: no button to answer the " + panel->name + " with");
    return true;
}

void AutoPilot::fly(engine::Vec2 worldDelta) {
    if (!down_) {
        // A new touch only marks where the drag starts; the drone moves from the next frame.
        finger_ = anchor();
        fingerId_ += 1;
        input_.fingerDown(fingerId_, finger_);
        down_ = true;
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    engine::Vec2 screenDelta = worldDelta * pixelsPerUnit_;
    if (camera && PlayerMoving::instance) {
        const engine::Vec3 at = PlayerMoving::instance->transform().position();
        const engine::Vec3 a = camera->worldToScreenPoint(at);
        const engine::Vec3 b = camera->worldToScreenPoint(at + engine::Vec3{worldDelta.x, worldDelta.y, 0});
        screenDelta = {b.x - a.x, b.y - a.y};
    }
    if (screenDelta.lengthSquared() < 1e-8f) return;  // held still
    const engine::Screen screen = camera ? camera->screen() : engine::Screen{};
    const engine::Vec2 next = finger_ + screenDelta;
    if (next.x < kEdgeMargin || next.y < kEdgeMargin || next.x > static_cast<float>(screen.width) - kEdgeMargin ||
        next.y > static_cast<float>(screen.height) - kEdgeMargin) {
        lift();  // out of room: the finger comes back to the middle
        return;
    }
    finger_ = next;
    input_.fingerMove(fingerId_, finger_);
}

void AutoPilot::lift() {
    if (!down_) return;
    input_.fingerUp(fingerId_, finger_);
    down_ = false;
}

bool AutoPilot::tap(engine::SceneObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    auto* rect = button->getComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::Vec2 point = rect->screenRect().center();
    // Only a tap that lands on the button itself (nothing drawn over it).
    const engine::SceneObject* hit = engine::UiInput::ensure(runtime_).raycast(point);
    if (!hit || !isInside(hit, button)) return false;
    tapPoint_ = point;
    mode_ = Mode::Tapping;
    if (down_) {
        lift();
        tapStep_ = TapStep::Press;
    } else {
        tapStep_ = TapStep::Press;
        runTap();
    }
    return true;
}

void AutoPilot::runTap() {
    switch (tapStep_) {
        case TapStep::Lift:
            lift();
            tapStep_ = TapStep::Press;
            break;
        case TapStep::Press:
            fingerId_ += 1;
            input_.fingerDown(fingerId_, tapPoint_);
            tapStep_ = TapStep::Release;
            break;
        case TapStep::Release:
            input_.fingerUp(fingerId_, tapPoint_);
            tapStep_ = TapStep::None;
            ++taps_;
            break;
        case TapStep::None: break;
    }
}

engine::Vec2 AutoPilot::anchor() const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Screen screen = camera ? camera->screen() : engine::Screen{};
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    const engine::Vec2 spots[] = {{w * 0.5f, h * 0.3f}, {w * 0.5f, h * 0.45f}, {w * 0.35f, h * 0.35f},
                                  {w * 0.65f, h * 0.35f}, {w * 0.5f, h * 0.6f}};
    for (engine::Vec2 s : spots)
        if (freeOfUi(s)) return s;
    return spots[0];
}

bool AutoPilot::freeOfUi(engine::Vec2 screen) const {
    const engine::SceneObject* hit = engine::UiInput::ensure(runtime_).raycast(screen);
    return !hit || !hit->getComponentInParent<engine::Selectable>();
}

}  // namespace nebula
