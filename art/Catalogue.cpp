#include "art/Catalogue.h"

#include <functional>
#include <string>

#include "art/DroneArt.h"
#include "art/Rng.h"

namespace art {

namespace {

struct Entry {
    std::string name;
    std::function<Picture(Rng&)> make;
};

std::vector<Entry> buildEntries() {
    std::vector<Entry> e;
    auto add = [&](std::string name, std::function<Picture(Rng&)> make) { e.push_back({std::move(name), std::move(make)}); };
    for (int i = 0; i < kDroneCount; ++i) add("drone_" + std::to_string(i), [i](Rng& r) { return makeDrone(i, r); });
    add("helper_drone", [](Rng& r) { return makeHelperDrone(r); });
    return e;
}

const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = buildEntries();
    return table;
}

Picture make(const Entry& entry, std::uint32_t seed) {
    Rng rng(seedFor(seed, entry.name));
    Picture p = entry.make(rng);
    p.name = entry.name;
    return p;
}

} // namespace

const std::vector<std::string>& catalogue() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : entries()) out.push_back(e.name);
        return out;
    }();
    return names;
}

std::vector<Picture> generateAll(std::uint32_t seed) {
    std::vector<Picture> out;
    out.reserve(entries().size());
    for (const Entry& e : entries()) out.push_back(make(e, seed));
    return out;
}

std::optional<Picture> generatePicture(std::string_view name, std::uint32_t seed) {
    for (const Entry& e : entries())
        if (e.name == name) return make(e, seed);
    return std::nullopt;
}

} // namespace art
