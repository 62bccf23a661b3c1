/*
 * Holds the one table that ties each picture's name to the function that paints it, and paints
 * from it. The table is built on first use and then only read, which lets several threads share it
 * without a lock. Listing the names, painting everything and painting a single picture all go
 * through this table, and both painting paths use the same helper, so a picture's random stream
 * starts the same way whichever path asked for it.
 */
#include "art/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "art/AvatarArt.h"
#include "art/BackgroundArt.h"
#include "art/BossArt.h"
#include "art/DailyArt.h"
#include "art/DroneArt.h"
#include "art/EffectArt.h"
#include "art/EnemyArt.h"
#include "art/IconArt.h"
#include "art/MapArt.h"
#include "art/PickupArt.h"
#include "art/PlanetArt.h"
#include "art/ProjectileArt.h"
#include "art/StoryArt.h"
#include "art/UiArt.h"
#include "art/Rng.h"

namespace art {

namespace {

// The name is more than a label: it also goes into the seed of the picture's random stream, so
// renaming an entry can change how the picture looks.
struct Entry {
    std::string name;
    std::function<Picture(Rng&)> make;
};

// The order of the add calls is the order of catalogue() and of generateAll's result. Nothing here
// rejects a repeated name; generatePicture would return the first match.
std::vector<Entry> buildEntries() {
    std::vector<Entry> e;
    auto add = [&](std::string name, std::function<Picture(Rng&)> make) { e.push_back({std::move(name), std::move(make)}); };
    // The painters run long after these loops have ended, so each lambda captures its index by
    // value; a reference would dangle.
    for (int i = 0; i < kDroneCount; ++i) add("drone_" + std::to_string(i), [i](Rng& r) { return makeDrone(i, r); });
    add("helper_drone", [](Rng& r) { return makeHelperDrone(r); });
    for (int p = 0; p < kPlanetCount; ++p)
        for (int v = 0; v < kEnemiesPerPlanet; ++v)
            add("enemy_p" + std::to_string(p) + "_" + std::to_string(v), [p, v](Rng& r) { return makeEnemy(p, v, r); });
    for (int p = 0; p < kPlanetCount; ++p) add("boss_" + std::to_string(p), [p](Rng& r) { return makeBoss(p, r); });
    add("bullet_player", [](Rng& r) { return makePlayerBullet(r); });
    add("bullet_player_power", [](Rng& r) { return makePlayerPowerBullet(r); });
    add("bullet_enemy", [](Rng& r) { return makeEnemyBullet(r); });
    add("bullet_boss", [](Rng& r) { return makeBossBullet(r); });
    add("bullet_outline", [](Rng& r) { return makeShotOutline(r); });
    add("bomb_patty", [](Rng& r) { return makeBomb(Bomb::Patty, r); });
    add("bomb_mayyo", [](Rng& r) { return makeBomb(Bomb::Mayyo, r); });
    add("bomb_burger", [](Rng& r) { return makeBomb(Bomb::Burger, r); });
    for (int k = 0; k < kPickupKinds; ++k) add("pickup_" + std::to_string(k), [k](Rng& r) { return makePickup(k, r); });
    for (int i = 0; i < kDecorPlanetCount; ++i) add("planet_" + std::to_string(i), [i](Rng& r) { return makePlanet(i, r); });
    for (int p = 0; p < kPlanetCount; ++p)
        add("background_" + std::to_string(p), [p](Rng& r) { return makeBackground(p, r); });
    add("shield", [](Rng& r) { return makeShield(r); });
    for (int f = 0; f < kExplosionFrames; ++f)
        add("explosion_" + std::to_string(f), [f](Rng& r) { return makeExplosion(f, r); });
    add("spark", [](Rng& r) { return makeSpark(r); });
    add("muzzle_flash", [](Rng& r) { return makeMuzzleFlash(r); });
    for (const UiPieceName& u : kUiPieces) {
        // Copied into a local so that the lambda stores just the enum value and not a reference to
        // the loop's table row.
        const UiPiece piece = u.piece;
        add(std::string(u.name), [piece](Rng& r) { return makeUiPiece(piece, r); });
    }
    for (const IconName& n : kIcons) {
        const Icon icon = n.icon;
        add(std::string(n.name), [icon](Rng& r) { return makeIcon(icon, r); });
    }
    for (int i = 0; i < kAvatarCount; ++i) add("avatar_" + std::to_string(i), [i](Rng& r) { return makeAvatar(i, r); });
    for (const MapPieceName& m : kMapPieces) {
        const MapPiece piece = m.piece;
        add(std::string(m.name), [piece](Rng& r) { return makeMapPiece(piece, r); });
    }
    for (const DailyPieceName& d : kDailyPieces) {
        const DailyPiece piece = d.piece;
        add(std::string(d.name), [piece](Rng& r) { return makeDailyPiece(piece, r); });
    }
    for (int i = 0; i < kStoryPortraitCount; ++i)
        add("story_portrait_" + std::to_string(i), [i](Rng& r) { return makeStoryPortrait(i, r); });
    add("story_carrier", [](Rng& r) { return makeStoryCarrier(r); });
    return e;
}

// The language makes the first initialisation of a local static thread-safe, and the table is
// const afterwards.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = buildEntries();
    return table;
}

Picture make(const Entry& entry, std::uint32_t seed) {
    Rng rng(seedFor(seed, entry.name));
    Picture p = entry.make(rng);
    // Set after painting, so the table's name replaces whatever the painter may have put there.
    p.name = entry.name;
    return p;
}

} // namespace

// Built in table order, so name i belongs to picture i of generateAll.
const std::vector<std::string>& catalogue() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : entries()) out.push_back(e.name);
        return out;
    }();
    return names;
}

std::vector<Picture> generateAll(std::uint32_t seed, int threads) {
    const std::vector<Entry>& table = entries();
    std::vector<Picture> out(table.size());
    // Each picture has its own random stream, so who paints it does not matter.
    std::atomic<std::size_t> next{0};
    // The atomic increment hands out each index once, and each thread writes only the slots it
    // drew, so `out` needs no lock. It is sized beforehand and never grows while they run. A slow
    // picture holds up only its own thread while the others take the next ones.
    auto work = [&] {
        for (std::size_t i = next++; i < table.size(); i = next++) out[i] = make(table[i], seed);
    };
    // The calling thread paints too, hence the minus one: 4 asks for 3 helpers, 0 or a negative
    // number for none, and 100 is cut to 16, giving 15.
    const int helpers = std::clamp(threads, 1, 16) - 1;
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(helpers));
    for (int t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    // The helpers use `table`, `out` and `next` by reference, so all of them must finish before
    // this function returns.
    for (std::thread& t : pool) t.join();
    return out;
}

// A linear search that paints only the match; an unknown name gives an empty optional.
std::optional<Picture> generatePicture(std::string_view name, std::uint32_t seed) {
    for (const Entry& e : entries())
        if (e.name == name) return make(e, seed);
    return std::nullopt;
}

} // namespace art
