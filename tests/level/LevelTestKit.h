/*
 * Builds a whole gameplay level in code and lets a test drive it frame by frame. A test first sets
 * the plain fields of LevelKit, then calls start(), which writes the preferences, makes the game
 * manager if there is none yet, hands it the waves and loads scene 2. Loading that scene runs
 * buildGameplay, which reads the same fields, creates the objects, keeps references to them in hud
 * and wires the level manager and the controller. From then on the test steps the runtime, ends
 * waves through finishWave and looks at hud or the accessors. The scene builder and several
 * templates hold a pointer to the kit, so the kit has to outlive their use.
 */
#pragma once
// A headless gameplay scene for level tests: camera, game manager with its sounds and the
// handed-over drone entry, the level manager with every HUD object wired, the pickup and
// planet controller, and small test templates (drones, waves that end when told, boss,
// pickup, planets, grenades). Tests step it at 1/60 s and look at exact frames.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/Bonus.h"
#include "level/DirectMoving.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/PlayerShooting.h"
#include "level/Wave.h"
#include "menus/LevelWinFailHandler.h"
#include "menus/TimeController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace leveltest {

// A wave that holds still until the test ends it; it then does what a wave does when its
// last enemy goes: signals the level flow and removes itself.
class KitWave : public nebula::Wave {
public:
    // Set by finishWave or directly by a test, and acted on in the wave's next onFrame, not at
    // once.
    bool finish = false;
    // The empty hooks replace those of Wave, so none of the base start-up work runs and no enemies
    // come from here.
    void onCreate() override {}
    void onStart() override {}
    void onFrame() override {
        // Checking WaveComplete as well makes the signal a single one, even if this hook runs
        // again before the object is gone.
        if (!finish || WaveComplete) return;
        WaveComplete = true;
        // The check matters for kits with withGameManager set to false, where a wave can still end
        // but has nobody to signal.
        if (nebula::GameManager::instance) nebula::GameManager::instance->spawnNextWave = true;
        runtime().destroy(&object());
    }
};

// Removes its object a moment after it starts (the drone's bullets in the unit tests).
class KitExpire : public engine::Component {
public:
    // In seconds of game time: 0.05 s is three frames of 1/60 s.
    double after = 0.05;
    void onStart() override { runtime().destroy(&object(), after); }
};

// Remembers which planet template it came from.
class KitPlanet : public engine::Component {
public:
    // Stays -1 unless planetTemplate writes its number, so a planet that came from elsewhere can't
    // pass for planet 0.
    int planetNo = -1;
};

// The samples are all zero, so the clip is silent; tests tell clips apart by name or pointer, not
// by content.
inline engine::AudioClipPtr kitClip(const std::string& name) {
    return engine::AudioClip::fromPcm(name, std::vector<float>(8000, 0.0f), 8000);
}

// Adds a source that waits for code to play it. The clip may be null, as it is for the drone's own
// source and the boss source, and one object can carry several of these sources.
inline engine::AudioSource& kitSound(engine::SceneObject& o, const engine::AudioClipPtr& clip) {
    auto& s = o.addComponent<engine::AudioSource>();
    s.clip = clip;
    s.playOnAwake = false;
    return s;
}

// Frames of 1/60 s; the level manager starts in frame 1, so an event s seconds after its
// start happens in frame 1 + 60 s.
inline long long frameAfterStart(double seconds) { return 1 + std::llround(seconds * 60.0); }

// References into the scene built last. buildGameplay replaces the whole struct on each load, so
// read an entry again after a second start() instead of keeping a copy from before it.
struct Hud {
    engine::Ref<engine::SceneObject> wavePanel, waveCounter, tutorialBanner, waveImage, bossImage;
    engine::Ref<engine::Text> waveCountText, waveTotalText, score, levelNumber;
    engine::Ref<engine::SceneObject> winlosePanel, revivePanel, pausePanel, offerPanel, timeCounter;
    engine::Ref<engine::SceneObject> bulletCount, powersPanel, tutorialPanel, letsPlayPanel;
    std::array<engine::Ref<engine::SceneObject>, 3> stockButtons, stockButtonParents, stockTextParents;
    std::array<engine::Ref<engine::Text>, 3> stockTexts;
    engine::Ref<engine::AudioSource> bossAudio;
    // The result screen on winlosePanel and the play-time clock on timeCounter.
    engine::Ref<nebula::LevelWinFailHandler> results;
    engine::Ref<nebula::TimeController> clock;
};

// Set the fields, call start(), then step. Fields such as shieldSeconds or planetCount are read
// while the scene is being built, so changing them later has no effect until the next start().
class LevelKit {
public:
    // --- scene data, set before start() ---
    int levelNo = 1;
    bool tutorialDone = true;
    // Goes to three places: the selected drone preference, the owned flag of that drone and the
    // handed-over entry. The entry is made together with the game manager, so a number changed
    // before a second start() reaches the preferences but not an existing entry.
    int droneNo = 0;
    // How many drone templates the level manager gets; with 2 they are numbered 0 and 1.
    int droneTemplates = 2;
    int shieldSeconds = 10;
    int electrocutionSeconds = 5;
    int doubleBulletsSeconds = 5;
    int startCoins = 0;  // levelRewardsCoins before the game manager adds the level's pay
    int startGems = 0;
    float timeForNewPowerup = 10;
    float timeBetweenPlanets = 20;
    int planetCount = 0;
    // When false, gm stays empty: start() hands over no waves or boss, and sounds() must not be
    // called.
    bool withGameManager = true;
    bool handOverDrone = true;  // the menu left a drone entry under the game manager
    // Last word on the level manager and the drone before their hooks run.
    std::function<void(nebula::LevelManager&)> configureLevel;
    // Called at the end of the drone's builder, so it runs for each drone made from a template,
    // not once per kit.
    std::function<void(engine::SceneObject& drone)> configureDrone;
    // Replaces the kit's waves and boss (the end-to-end test brings real ones).
    std::vector<engine::Template> waves;
    // Left empty, start() uses a kit wave marked as boss instead.
    engine::Template boss;

    // Declared before hud, gm and the kit's own templates. Members are destroyed in reverse order,
    // so those go first and the runtime is still there while they do.
    engine::Runtime rt;
    Hud hud;
    engine::Ref<nebula::GameManager> gm;
    engine::Template powerUp, bullet, spark;
    std::array<engine::Template, 3> grenades;
    std::vector<engine::Template> planets;
    // One silent clip shared by the game manager's sounds and the drone's guns.
    engine::AudioClipPtr clip = kitClip("kit");

    // PlayerPreference is reset through a static call here and again in the destructor, so that
    // values from one test don't carry over into the next. The scene is merely registered at this
    // point; it is built when start() loads number 2.
    explicit LevelKit(std::uint64_t seed = 1) : rt(seed) {
        nebula::PlayerPreference::ResetForTests();
        rt.registerScene(2, "Gameplay", [this](engine::Runtime& r) { buildGameplay(r); });
        bullet = engine::makeTemplate("KitBullet", [](engine::SceneObject& o) {
            o.tag = "Projectile";
            o.addComponent<KitExpire>();
        });
        spark = engine::makeTemplate("KitSpark", [](engine::SceneObject& o) { o.addComponent<KitExpire>(); });
        // The pickup gets eight images, one per k from 0 to 7, and each sprite's name carries its
        // number, so a test can read the kind from the sprite shown.
        powerUp = engine::makeTemplate("KitPickup", [this](engine::SceneObject& o) {
            o.tag = "Bonus";
            o.addComponent<engine::SpriteRenderer>();
            o.addComponent<engine::BoxCollider2D>(engine::Vec2{0.5f, 0.5f}).setIsTrigger(true);
            auto& bonus = o.addComponent<nebula::Bonus>();
            for (int k = 0; k < 8; ++k) bonus.powerupImage.push_back(pickupSprite(k));
        });
        // Grenades have a tag and no component at all, so unlike the bullets and sparks they don't
        // remove themselves; something else has to.
        for (int i = 0; i < 3; ++i)
            grenades[static_cast<std::size_t>(i)] = engine::makeTemplate(
                "KitGrenade" + std::to_string(i), [](engine::SceneObject& o) { o.tag = "Projectile"; });
    }
    ~LevelKit() { nebula::PlayerPreference::ResetForTests(); }
    // Copying is off because the scene builder and some templates captured this; in a copy they
    // would still read and fill the first kit.
    LevelKit(const LevelKit&) = delete;
    LevelKit& operator=(const LevelKit&) = delete;

    engine::PreferenceStore& prefs() { return rt.prefs(); }

    // Writes the progress the level reads, makes the game manager once and loads the level.
    void start() {
        // The preferences are written on each start(), so a test can change levelNo or
        // tutorialDone and start again.
        prefs().setInt(nebula::keys::kTutorialLevel.name, tutorialDone ? 1 : 0);
        prefs().setInt(nebula::keys::kLevelNo.name, levelNo);
        prefs().setInt(nebula::keys::kSelectedDrone.name, droneNo);
        prefs().setInt(nebula::keys::at(nebula::keys::kPurchasedDroneRow, droneNo), 1);  // only an owned drone flies
        // A second start() keeps the existing manager with whatever state the previous run left in
        // it, much as it would live on between levels.
        if (!gm && withGameManager) makeGameManager();
        if (gm) {
            // Assigned on each start(), so waves changed between two runs take effect. With an
            // empty list the level gets two kit waves, KitWaveA and KitWaveB, and then the boss
            // below.
            gm->enemyWaves =
                waves.empty() ? std::vector<engine::Template>{kitWave("KitWaveA"), kitWave("KitWaveB")} : waves;
            gm->enemyBoss = boss ? boss : kitWave("KitBoss", true);
        }
        // Comes last, so the scene finds the preferences, the game manager and its waves in place.
        rt.loadScene(2);
    }

    // These accessors dereference static instances or gm without a check: call them after start()
    // has built the scene, and sounds() only in a kit that has a game manager.
    nebula::LevelManager& level() { return *nebula::LevelManager::instance; }
    nebula::LevelController& controller() { return *nebula::LevelController::Instance; }
    nebula::AudioManager& sounds() { return *gm->audioManager; }
    engine::SceneObject* drone() { return level().selectedDrone.get(); }
    double now() const { return rt.time().time; }
    long long frame() const { return rt.time().frameCount; }

    void step(long long frames = 1) { rt.runFrames(frames); }
    // Steps until the frame counter reaches the given frame.
    void runToFrame(long long target) {
        while (rt.time().frameCount < target) rt.step();
    }

    // Finds waves of type KitWave, including the boss and the tutorial wave made by kitWave. Real
    // waves given through the waves field don't show up here.
    std::vector<KitWave*> liveWaves() const { return rt.findComponents<KitWave>(); }
    // Ends the oldest live wave in the next frame, as its last enemy's destruction would.
    bool finishWave() {
        // Relies on findComponents listing older waves first. Waves already marked are passed
        // over, so two calls before a step end two different waves. Bosses are passed over too: to
        // end one, take it from liveWaves and set its finish.
        auto waves = liveWaves();
        for (KitWave* w : waves) {
            if (!w->isBoss && !w->finish) {
                w->finish = true;
                return true;
            }
        }
        // Nothing left to end. Tests should check the result, or a later wait for the next wave
        // may fail for a reason that is hard to see.
        return false;
    }

    // The flag is captured by value, so the template doesn't depend on the kit and can be built
    // from at any later time.
    engine::Template kitWave(const std::string& name, bool isBoss = false) {
        return engine::makeTemplate(
            name,
            [isBoss](engine::SceneObject& o) {
                auto& w = o.addComponent<KitWave>();
                w.isBoss = isBoss;
                w.difficulty = -1;  // the level flow writes the real one
            },
            engine::Vec3{0, 3, 0});
    }

    // A drone as the level expects it: body, guns (entry animation first, so the guns are
    // off), drag control, box collider, shield child and gun mount points.
    engine::Template droneTemplate(int number) {
        return engine::makeTemplate(
            "KitDrone" + std::to_string(number),
            [this, number](engine::SceneObject& o) {
                o.tag = "Player";
                // The shield is a child that starts inactive; the drone's body gets a pointer to
                // it below, so it can be switched on later.
                auto& shield = o.runtime().createObject("Shield", &o);
                shield.setActive(false);
                // Makes one gun mount as a child with a particle system that waits for a shot. The
                // positions are relative to the drone, and the right and left mounts mirror each
                // other in x.
                auto mount = [&o](const char* name, engine::Vec3 at) -> engine::SceneObject& {
                    auto& g = o.runtime().createObject(name, &o);
                    g.transform().setLocalPosition(at);
                    auto& flash = g.addComponent<engine::ParticleSystem>();
                    flash.playOnAwake = false;
                    return g;
                };
                auto& body = o.addComponent<nebula::Player>();
                body.shieldObject = &shield;
                body.destructionFX = spark;
                // The drone's own source gets no clip, while the firing clip is given to the guns
                // separately.
                kitSound(o, nullptr);
                auto& guns = o.addComponent<nebula::PlayerShooting>();
                guns.firing = clip;
                guns.setEnabled(false);
                guns.fireRate = 2;
                guns.projectileObject = bullet;
                guns.guns.centralGun = &mount("CentralGun", {0, 0.6f, 0});
                guns.guns.rightGun = &mount("RightGun", {0.4f, 0.3f, 0});
                guns.guns.leftGun = &mount("LeftGun", {-0.4f, 0.3f, 0});
                guns.guns.rightDownGun = &mount("RightDownGun", {0.5f, -0.2f, 0});
                guns.guns.leftDownGun = &mount("LeftDownGun", {-0.5f, -0.2f, 0});
                o.addComponent<nebula::PlayerMoving>();
                o.addComponent<engine::Animation>();
                o.addComponent<engine::BoxCollider2D>(engine::Vec2{0.8f, 0.8f}).setIsTrigger(true);
                o.name = "Drone" + std::to_string(number);
                // Runs last, so it can override whatever was set above, such as the fire rate of 2
                // or the collider.
                if (configureDrone) configureDrone(o);
            },
            engine::Vec3{0, -5, 0});
    }

    // The number is also the x position: planet 2 starts at (2, 12). With the default camera,
    // whose top edge is at 8.9, that is 3.1 units above the view.
    engine::Template planetTemplate(int number) {
        return engine::makeTemplate(
            "KitPlanet" + std::to_string(number),
            [number](engine::SceneObject& o) {
                o.addComponent<nebula::DirectMoving>();
                o.addComponent<KitPlanet>().planetNo = number;
            },
            engine::Vec3{static_cast<float>(number), 12, 0});
    }

    // Has a name and a size but no picture, which is enough for tests that compare names.
    static engine::SpritePtr pickupSprite(int kind) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "pickup" + std::to_string(kind);
        sprite->width = sprite->height = 16;
        return sprite;
    }

private:
    // Objects are created and wired between beginBuild and endBuild, including audioManager, which
    // is set after the manager component is added. Keep new wiring inside that bracket too.
    void makeGameManager() {
        rt.beginBuild();
        auto& root = rt.createObject("GameManager");
        // All seven sources sit on this one child and share a clip, so a test must tell them apart
        // by the AudioManager field, not by object or clip.
        auto& audio = rt.createObject("Sounds", &root);
        auto& sounds = root.addComponent<nebula::AudioManager>();
        sounds.mainMenu_BGM = &kitSound(audio, clip);
        sounds.gamePlay_BGM = &kitSound(audio, clip);
        sounds.dailyRewardsPanel = &kitSound(audio, clip);
        sounds.levelFailed = &kitSound(audio, clip);
        sounds.revivePanel = &kitSound(audio, clip);
        sounds.offerPanel = &kitSound(audio, clip);
        sounds.bossDie = &kitSound(audio, clip);
        // The hangar entry the menu hands over (a copy under the game manager).
        if (handOverDrone) {
            auto& entry = rt.createObject("HandedOverDrone", &root);
            entry.addComponent<nebula::DronesData>().droneNo = droneNo;
        }
        auto& manager = root.addComponent<nebula::GameManager>();
        manager.audioManager = &sounds;
        rt.endBuild();
        gm = &manager;
    }

    // The flag is the object's own. WaveCounter, for example, is made active under the inactive
    // WavePanel, so turning on the panel is enough to show it.
    engine::SceneObject& panel(engine::Runtime& r, const char* name, bool active,
                               engine::SceneObject* parent = nullptr) {
        auto& o = r.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    engine::Text& label(engine::Runtime& r, const char* name, engine::SceneObject* parent = nullptr) {
        return r.createObject(name, parent).addComponent<engine::Text>();
    }

    // Titles and buttons start hidden: the screen only ever turns them on.
    void buildResultScreen(engine::Runtime& r, engine::SceneObject& screen) {
        auto& results = screen.addComponent<nebula::LevelWinFailHandler>();
        results.TitleWin = &panel(r, "TitleWin", false, &screen);
        results.TitleLose = &panel(r, "TitleLose", false, &screen);
        // Wraps panel and adds a Button, so a test can press it.
        auto button = [&](const char* name, bool active) -> engine::SceneObject& {
            auto& o = panel(r, name, active, &screen);
            o.addComponent<engine::Button>();
            return o;
        };
        // levelSelection points to the object named DoubleReward. This button and Home start
        // active, while Next and Retry start inactive.
        results.levelSelection = &button("DoubleReward", true);
        results.home = &button("Home", true);
        results.next = &button("Next", false);
        results.retry = &button("Retry", false);
        // The three stars share one name; tell them apart by their index in starsArray.
        for (int i = 0; i < 3; ++i) results.starsArray.push_back(&panel(r, "Star", false, &screen));
        results.coinText = &label(r, "Coins", &screen);
        results.gemText = &label(r, "Gems", &screen);
        results.scoreText = &label(r, "ResultScore", &screen);
        results.bestScoreText = &label(r, "BestScore", &screen);
        results.timeText = &label(r, "PlayTime", &screen);
        results.bestTimeText = &label(r, "BestTime", &screen);
        hud.results = &results;
    }

    void buildGameplay(engine::Runtime& r) {
        r.createObject("MainCamera").addComponent<engine::Camera>();
        // Clears the references of the previous load first, so an entry that is no longer filled
        // below shows up empty instead of pointing into the old scene.
        hud = Hud{};
        auto& canvas = r.createObject("Canvas");
        auto& wavePanel = panel(r, "WavePanel", false, &canvas);
        // WaveCounter, BannerImages and TutorialBanner are children 0, 1 and 2 of the wave panel.
        // The counter and the tutorial banner are not assigned to the level manager, which gets
        // their parent, so be careful when changing their names or order.
        auto& counter = panel(r, "WaveCounter", true, &wavePanel);
        auto& images = panel(r, "BannerImages", true, &wavePanel);
        auto& tutorialBanner = panel(r, "TutorialBanner", false, &wavePanel);
        hud.wavePanel = &wavePanel;
        hud.waveCounter = &counter;
        hud.tutorialBanner = &tutorialBanner;
        hud.waveImage = &panel(r, "WaveImage", true, &images);
        hud.bossImage = &panel(r, "BossImage", false, &images);
        hud.waveCountText = &label(r, "WaveCount", &counter);
        hud.waveTotalText = &label(r, "WaveTotal", &counter);
        hud.score = &label(r, "Score", &canvas);
        hud.levelNumber = &label(r, "LevelNumber", &canvas);
        hud.winlosePanel = &panel(r, "WinLosePanel", false, &canvas);
        // Needs winlosePanel from the line above, since the titles, buttons, stars and texts
        // become its children.
        buildResultScreen(r, *hud.winlosePanel);
        hud.revivePanel = &panel(r, "RevivePanel", false, &canvas);
        hud.pausePanel = &panel(r, "PausePanel", false, &canvas);
        hud.offerPanel = &panel(r, "OfferPanel", false, &canvas);
        hud.timeCounter = &panel(r, "TimeCounter", false, &canvas);
        // The clock sits on the hidden counter itself, and its text is a child, so both appear
        // together with the panel.
        hud.clock = &hud.timeCounter->addComponent<nebula::TimeController>();
        hud.clock->TimerText = &label(r, "Time", hud.timeCounter.get());
        hud.powersPanel = &panel(r, "PowersPanel", false, &canvas);
        hud.tutorialPanel = &panel(r, "TutorialPanel", false, &canvas);
        hud.letsPlayPanel = &panel(r, "LetsPlayPanel", false, &canvas);
        auto& pips = panel(r, "BulletCount", true, &canvas);
        // Eleven children, Pip0 to Pip10, in this order. The level manager receives the parent,
        // not the single images.
        for (int k = 0; k < 11; ++k) r.createObject("Pip" + std::to_string(k), &pips).addComponent<engine::Image>();
        hud.bulletCount = &pips;
        // A stock button is inactive and so is its holder, so both must be turned on before it
        // shows. The count text is active inside a hidden holder. The level manager gets the
        // buttons and texts; the holders are kept in hud for tests.
        for (std::size_t i = 0; i < 3; ++i) {
            auto& buttonParent = panel(r, "StockButtonHolder", false, &canvas);
            auto& button = panel(r, "StockButton", false, &buttonParent);
            auto& textParent = panel(r, "StockCountHolder", false, &canvas);
            hud.stockButtonParents[i] = &buttonParent;
            hud.stockButtons[i] = &button;
            hud.stockTextParents[i] = &textParent;
            hud.stockTexts[i] = &label(r, "StockCount", &textParent);
        }

        auto& holder = r.createObject("LevelManager");
        // On the same object as the level manager and without a clip. The warning clip is passed
        // separately and has its own name, so a test can see when it has been put on the source.
        hud.bossAudio = &kitSound(holder, nullptr);
        auto& lm = holder.addComponent<nebula::LevelManager>();
        lm.timeForShield = shieldSeconds;
        lm.timeForElectricution = electrocutionSeconds;
        lm.timeForDoubleBullets = doubleBulletsSeconds;
        lm.levelRewardsCoins = startCoins;
        lm.levelRewardsGems = startGems;
        // Pushed in order, so the index in dronesPrefabs equals the template's number.
        for (int i = 0; i < droneTemplates; ++i) lm.dronesPrefabs.push_back(droneTemplate(i));
        lm.wavePanel = &wavePanel;
        lm.waveCountText = hud.waveCountText;
        lm.waveTotalText = hud.waveTotalText;
        lm.winlosePanel = hud.winlosePanel;
        lm.revivePanel = hud.revivePanel;
        lm.pausePanel = hud.pausePanel;
        lm.offerPanel = hud.offerPanel;
        lm.timeCounter = hud.timeCounter;
        lm.ASText = hud.score;
        lm.bulletCount = hud.bulletCount;
        lm.waveImage = hud.waveImage;
        lm.bossImage = hud.bossImage;
        lm.BossAudioSource = hud.bossAudio;
        lm.BossAudioClip = kitClip("bossWarning");
        lm.PowersPanel = hud.powersPanel;
        lm.TutorialPanel = hud.tutorialPanel;
        // Also a KitWave and not a boss, so finishWave ends the tutorial wave as well.
        lm.TutorialWave = kitWave("KitTutorialWave");
        lm.LetsPlayPanel = hud.letsPlayPanel;
        for (std::size_t i = 0; i < 3; ++i) {
            lm.PattyBurgerButtons[i] = hud.stockButtons[i];
            lm.PattyBurgerValuesText[i] = hud.stockTexts[i];
            lm.GrenadesPrefab[i] = grenades[i];
        }
        lm.LevelNumber = hud.levelNumber;
        lm.electricSparkEffect = spark;
        // After all the wiring, so a test can replace or clear any field. The level controller
        // doesn't exist yet; its values come from the kit's fields.
        if (configureLevel) configureLevel(lm);

        auto& controllerHolder = r.createObject("LevelController");
        auto& lc = controllerHolder.addComponent<nebula::LevelController>();
        lc.powerUp = powerUp;
        lc.timeForNewPowerup = timeForNewPowerup;
        lc.timeBetweenPlanets = timeBetweenPlanets;
        // Fixed here, unlike the two intervals above, which a test can choose.
        lc.planetsSpeed = -2;
        // Without this a second load would add to the first list: with planetCount 2 the
        // controller would get four templates.
        planets.clear();
        for (int i = 0; i < planetCount; ++i) planets.push_back(planetTemplate(i));
        lc.planets = planets;
    }
};

}  // namespace leveltest
