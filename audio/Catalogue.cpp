/*
 * Holds the fixed table of sounds and makes them singly by name or all together. generate() scans
 * the table and calls the matching maker. generateAll() lets several threads draw positions from
 * one shared counter and puts each result in the slot of its table entry, so finishing order does
 * not matter.
 */
#include "audio/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "audio/Effects.h"
#include "audio/Music.h"
#include "audio/Voices.h"

namespace audio {

const std::vector<SoundEntry>& catalogue() {
    // Built once, on the first call, so the returned reference stays valid.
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

std::vector<std::pair<std::string, Pcm>> generateAll(int threads) {
    const std::vector<SoundEntry>& table = catalogue();
    std::vector<std::pair<std::string, Pcm>> sounds(table.size());
    // Each maker is a pure function. The tunes come last and take longest, so the workers
    // start from the end: the long ones do not finish alone after the short ones.
    std::atomic<std::size_t> taken{0};
    // The atomic increment hands out each k once, so no two workers write the same slot and no
    // lock is needed. With 19 entries, k = 0 takes index 18.
    auto work = [&] {
        for (std::size_t k = taken++; k < table.size(); k = taken++) {
            const std::size_t i = table.size() - 1 - k;
            sounds[i] = {std::string(table[i].name), table[i].make()};
        }
    };
    // The calling thread works too: 4 threads means 3 helpers, and 0 or less means none.
    const int helpers = std::clamp(threads, 1, 16) - 1;
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(helpers));
    for (int t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so all must finish before it returns.
    for (std::thread& t : pool) t.join();
    return sounds;
}

}  // namespace audio
