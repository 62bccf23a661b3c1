#include "app/StateHash.h"

#include <bit>
#include <cstring>
#include <string>
#include <variant>

#include "app/RunStart.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "level/PlayerShooting.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

namespace {

// Mixes 64-bit words in order (multiply, rotate, multiply): fast, and any change to a word
// or to their order spreads over the whole value.
class Digest {
public:
    // The low bits of a product depend only on the low bits of its factors; the rotation brings
    // the high half down so the second multiply spreads that too.
    void u64(std::uint64_t v) {
        value_ ^= v * 0x9e3779b97f4a7c15ull;
        value_ = std::rotl(value_, 31) * 0xbf58476d1ce4e5b9ull;
    }
    // Goes through unsigned so that -1 becomes 0xffffffff and is not sign-extended to 64 bits.
    void i32(std::int32_t v) { u64(static_cast<std::uint32_t>(v)); }
    // Compares bit patterns, with no tolerance: 0.0 and -0.0 give different digests.
    void f32(float v) { u64(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    // The length goes first, so "ab" then "c" differs from "a" then "bc". The last 0 to 7 bytes
    // are padded with zeros: 11 characters make one full word and a tail of 3, and 8 characters
    // make one full word and a zero tail.
    void text(const std::string& s) {
        u64(s.size());
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, s.data() + i, 8);
            u64(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, s.data() + i, s.size() - i);
        u64(tail);
    }
    template <class Row>
    void row(const Row& r) {
        for (const auto& v : r) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
                f32(v);
            } else {
                i32(v);
            }
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0x6a09e667f3bcc908ull;
};

}  // namespace

std::uint64_t StateHash::of(engine::Runtime& runtime) {
    Digest d;
    const engine::Time& t = runtime.time();
    d.u64(static_cast<std::uint64_t>(t.frameCount));
    d.f64(t.time);
    d.f64(t.realTime);
    d.f32(t.timeScale);
    const engine::Random::State random = runtime.random().state();
    d.u64(random.s0);
    d.u64(random.s1);
    d.i32(runtime.activeSceneIndex());

    // Each object's own place under its parent (the child counts tell a move to another parent).
    for (const auto& o : runtime.objects()) {
        if (!o->alive() || o->persistent()) continue;
        const engine::Transform& tr = o->transform();
        d.text(o->name);
        d.u64((o->activeSelf() ? 1u : 0u) | (tr.parent() ? 2u : 0u) |
              (static_cast<std::uint64_t>(tr.childCount()) << 2));
        const engine::Vec3 at = tr.localPosition();
        d.f32(at.x);
        d.f32(at.y);
        d.f32(at.z);
        d.f32(tr.localRotation());
        const engine::Vec3 scale = tr.localScale();
        d.f32(scale.x);
        d.f32(scale.y);
    }

    if (const GameManager* gm = GameManager::instance.get()) {
        d.i32(gm->scoreLevel);
        d.u64((gm->levelWin ? 1u : 0u) | (gm->isShield ? 2u : 0u) | (gm->isDoubleBullets ? 4u : 0u) |
              (gm->isElectricutuion ? 8u : 0u) | (gm->spawnNextWave ? 16u : 0u));
    }
    if (const LevelManager* level = LevelManager::instance.get()) {
        d.i32(level->weaponPower);
        d.i32(level->reviveCount);
        d.i32(level->currentWaveNo);
        d.i32(level->levelRewardsCoins);
        d.i32(level->levelRewardsGems);
        d.u64(level->isPaused ? 1 : 0);
        d.row(level->PattyBurgersValues);
    }
    if (const PlayerShooting* guns = PlayerShooting::instance.get()) d.i32(guns->weaponPower);

    // The saved progress, as a replay restores it: the known keys, the player's name and the
    // high-contrast choice left out.
    // Both maps are sorted by key: one walk through the two.
    const auto& values = runtime.prefs().values();
    const auto& known = RunStart::knownKeys();
    auto k = known.begin();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it->first;
        while (k != known.end() && k->first < key) ++k;
        if (k == known.end()) break;
        // The high-contrast look changes drawing only: a run plays alike with it on or off.
        if (k->first != key || RunStart::leftOut(key) || key == keys::kHighContrastBullets.name) continue;
        d.text(key);
        std::visit(
            [&d](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    d.i32(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    d.f32(v);
                } else {
                    d.text(v);
                }
            },
            it->second);
    }
    d.row(PlayerPreference::allLevelsStars);
    d.row(PlayerPreference::bestScore);
    d.row(PlayerPreference::bestTime);
    d.row(PlayerPreference::bestStars);
    d.row(PlayerPreference::purchasedDrones);
    d.row(PlayerPreference::dronesLevel);
    d.row(PlayerPreference::adsWatchedForDrones);
    d.row(PlayerPreference::adsWatchedForPowers);
    d.row(PlayerPreference::powerUps);
    return d.value();
}

}  // namespace nebula
