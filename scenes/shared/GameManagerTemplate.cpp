/*
 * Builds the template for the object that carries the game manager and its audio, and creates that
 * object on demand. The builder makes the audio side first: a child object with an audio source
 * for each row of the sound table, stored in its AudioManager slot. It then fills the GameManager
 * with waves, boss and sprite sets and links it to that AudioManager. ensureGameManager
 * instantiates the template only when no live instance exists.
 */
#include "scenes/shared/GameManagerTemplate.h"

#include <string>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "scenes/gameplay/LevelTemplates.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

constexpr int kStarsShown = 3;
constexpr float kMusicVolume = 0.55f;
constexpr float kEffectVolume = 0.8f;
constexpr const char* kMixerGroup = "Game";

// Which clip each holder slot plays.
struct SoundSlot {
    // A pointer to member, so the builder's loop can fill a different AudioManager field for each
    // row without naming it.
    engine::Ref<engine::AudioSource> AudioManager::*slot;
    const char* name;
    const char* clip;
    // Decides both looping and loudness: true loops at 0.55, false plays once at 0.8.
    bool music;
};
const SoundSlot kSounds[] = {
    {&AudioManager::mainMenu_BGM, "MainMenuMusic", "music_menu", true},
    {&AudioManager::gamePlay_BGM, "GameplayMusic", "music_gameplay", true},
    {&AudioManager::clickMusic, "Click", "click", false},
    {&AudioManager::dailyRewardsPanel, "Win", "win", false},
    {&AudioManager::levelFailed, "LevelFailed", "lose", false},
    {&AudioManager::revivePanel, "Revive", "revive", false},
    {&AudioManager::offerPanel, "Offer", "offer", false},
    {&AudioManager::bossDie, "BossDie", "boss_explosion", false},
    {&AudioManager::DroneUnlocked, "DroneUnlocked", "unlock", false},
};

}  // namespace

engine::Template makeGameManagerTemplate() {
    return engine::makeTemplate("GameManager", [](engine::SceneObject& o) {
        engine::Runtime& rt = o.runtime();
        const GameAssets& assets = GameAssets::of(rt);
        const LevelTemplates& templates = levelTemplates();

        auto& audio = o.addComponent<AudioManager>();
        engine::AudioMixer& mixer = engine::AudioMixer::of(rt);
        audio.audioMixer = &mixer;
        audio.audioMixerGroup = &mixer.addGroup(kMixerGroup);
        auto& sounds = rt.createObject("Sounds", &o);
        for (const SoundSlot& s : kSounds) {
            auto& holder = rt.createObject(s.name, &sounds);
            auto& source = holder.addComponent<engine::AudioSource>();
            // A clip name the assets lack gives null here after a logged error; the source is
            // still made and put in its slot.
            source.clip = assets.clip(s.clip);
            source.loop = s.music;
            source.volume = s.music ? kMusicVolume : kEffectVolume;
            source.playOnAwake = false;  // the game manager and the level start them
            source.outputAudioMixerGroup = audio.audioMixerGroup;
            audio.*(s.slot) = &source;
        }

        auto& gm = o.addComponent<GameManager>();
        gm.noOfStars = kStarsShown;
        gm.enemyWaves = templates.waves.waves;
        gm.enemyBoss = templates.waves.boss;
        // The size of a set follows from the pictures that exist, and the index is the number in
        // the name: enemy_p0_2 lands at index 2.
        gm.enemiesSet1 = assets.spriteSeries("enemy_p0_");
        gm.enemiesSet2 = assets.spriteSeries("enemy_p1_");
        gm.enemiesSet3 = assets.spriteSeries("enemy_p2_");
        gm.enemiesSet4 = assets.spriteSeries("enemy_p3_");
        gm.enemiesSet5 = assets.spriteSeries("enemy_p4_");
        gm.bossSet = assets.spriteSeries("boss_");
        gm.audioManager = &audio;
    });
}

GameManager* ensureGameManager(engine::Runtime& runtime) {
    if (GameManager* live = GameManager::instance.get()) return live;
    // Built once, on the first call that finds no live manager. The builder fetches what belongs
    // to a runtime through its object, so nothing of one runtime is stored here.
    static const engine::Template tmpl = makeGameManagerTemplate();
    engine::SceneObject* o = runtime.instantiate(tmpl);
    // A failed instantiate and a missing component both end as null, so callers have to be ready
    // for it.
    GameManager* gm = o ? o->getComponent<GameManager>() : nullptr;
    if (!gm) engine::logError("The game manager could not be created.");
    return gm;
}

}  // namespace nebula
