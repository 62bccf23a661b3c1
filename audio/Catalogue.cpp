#include "audio/Catalogue.h"

#include "audio/Effects.h"
#include "audio/Music.h"
#include "audio/Voices.h"

namespace audio {

const std::vector<SoundEntry>& catalogue() {
    static const std::vector<SoundEntry> entries{
        {"shot", &shot, false},
        {"hit", &hit, false},
        {"explosion", &explosion, false},
        {"boss_explosion", &bossExplosion, false},
        {"boss_warning", &bossWarning, false},
        {"pickup", &pickup, false},
        {"coin", &coin, false},
        {"click", &click, false},
        {"win", &win, false},
        {"lose", &lose, false},
        {"unlock", &unlock, false},
        {"revive", &revive, false},
        {"offer", &offer, false},
        {"bomb", &bomb, false},
        {"voice_commander", &voiceCommander, false},
        {"voice_wingleader", &voiceWingLeader, false},
        {"voice_engineer", &voiceEngineer, false},
        {"music_menu", &musicMenu, true},
        {"music_gameplay", &musicGameplay, true},
    };
    return entries;
}

std::optional<Pcm> generate(std::string_view name) {
    for (const SoundEntry& entry : catalogue()) {
        if (entry.name == name) return entry.make();
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, Pcm>> generateAll() {
    std::vector<std::pair<std::string, Pcm>> sounds;
    sounds.reserve(catalogue().size());
    for (const SoundEntry& entry : catalogue()) sounds.emplace_back(std::string(entry.name), entry.make());
    return sounds;
}

}  // namespace audio
