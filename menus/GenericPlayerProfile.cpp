/*
 * Keeps the profile panel in step with the saved preferences. On creation the level picks a rank
 * and a planet name, which are written to the preferences, and the saved avatar and name are
 * applied to their places. From then on onFrame copies the stored values into the labels, so the
 * preferences are the shared state and nothing has to notify the panel. The setters save a choice
 * first and show it at once, and names pass through NormalizedName whether typed or loaded.
 */
#include "menus/GenericPlayerProfile.h"

#include <cstddef>
#include <cstdint>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

void setLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void reportMissing(const engine::Ref<engine::Text>& label, const char* what) {
    if (!label) engine::logError(std::string("Profile label ") + what + " is not assigned.");
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
    // to 0, below 0x80, and is refused.
    std::uint32_t min = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is broken too, and this keeps the loop below
    // from reading past it.
    if (i + n > s.size()) return 0;
    // Drops the length marker from the lead byte: for two bytes 0x7F >> 2 is 0x1F, leaving five
    // payload bits, and for four bytes 0x07 leaves three.
    std::uint32_t cp = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode's end are not characters.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

}  // namespace

// ------------------------------------------------------------ rules

std::string GenericPlayerProfile::NormalizedName(std::string_view name) {
    std::size_t begin = 0, end = name.size();
    while (begin < end && isSpace(static_cast<unsigned char>(name[begin]))) ++begin;
    while (end > begin && isSpace(static_cast<unsigned char>(name[end - 1]))) --end;
    std::string out;
    int characters = 0;
    for (std::size_t i = begin; i < end && characters < kMaxNameLength;) {
        // Reading from the untrimmed name is fine: what was trimmed off the end is ASCII, never a
        // continuation byte, so no sequence reaches past `end`.
        const std::size_t n = sequenceLength(name, i);
        if (n == 0) {  // a stray byte: dropped, the rest is kept
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(name[i]);
        // Control characters inside the name vanish without a space in their place, so "A", tab,
        // "B" becomes "AB". They don't count towards the limit.
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        out.append(name.substr(i, n));
        // Counts code points, not bytes, so sixteen characters can take up to 64 bytes.
        ++characters;
        i += n;
    }
    // The cut may leave spaces at the end ("Captain Nova of " + more).
    while (!out.empty() && isSpace(static_cast<unsigned char>(out.back()))) out.pop_back();
    return out.empty() ? std::string(kDefaultName) : out;
}

// Saved level 0 and anything below it show as 1, saved level 1 as 2, saved level 4 as 5.
int GenericPlayerProfile::ShownLevel(int levelNo) { return levelNo > 0 ? levelNo + 1 : 1; }

// ------------------------------------------------------------ life

void GenericPlayerProfile::onCreate() {
    // A level at or below 0 is shown as level 1 and takes entry 0 of both cycles; the saved
    // level stays as it is (writing 1 back would make a new player's profile read level 2).
    const int levelNo = ShownLevel(PlayerPreference::levelNo()) - 1;
    // The two cycles run independently: saved level 17 takes rank entry 17 % 5 = 2 and planet
    // entry 17 % 10 = 7.
    StoreCycleName(PlayerRanksName, kRankCycle, levelNo, keys::kPlayerRank, "rank");
    StoreCycleName(PlanetsName, kPlanetCycle, levelNo, keys::kCurrentPlanet, "planet");
    // Positive totals are left alone; a missing or negative one is stored as 0, so the labels
    // never start below zero.
    if (PlayerPreference::readInt(keys::kTotalKills) <= 0) PlayerPreference::writeInt(keys::kTotalKills, 0);
    if (PlayerPreference::readInt(keys::kTotalWavesFaced) <= 0) PlayerPreference::writeInt(keys::kTotalWavesFaced, 0);

    // The player's own choices come back with the panel.
    ApplyAvatar(PlayerPreference::readInt(keys::kPlayerImage));
    // The cleaned name is only shown here; the stored one changes when SetPlayerName is called.
    ApplyName(NormalizedName(PlayerPreference::readString(keys::kPlayerName)));

    // Reported once at creation, because onFrame silently skips an unassigned label.
    reportMissing(PlayerRank, "PlayerRank");
    reportMissing(CurrentPlanet, "CurrentPlanet");
    reportMissing(CurrentLevel, "CurrentLevel");
    reportMissing(TotalKills, "TotalKills");
    reportMissing(TotalWavesFaced, "TotalWavesFaced");
}

void GenericPlayerProfile::StoreCycleName(const std::vector<std::string>& names, int cycle, int levelNo,
                                          const keys::StringKey& key, const char* what) {
    // Relies on levelNo being at least 0, which onCreate ensures; a negative remainder would turn
    // into a huge index.
    const int index = levelNo % cycle;
    // When the list is too short, the name stored earlier stays in the preferences and onFrame
    // goes on showing it.
    if (static_cast<std::size_t>(index) >= names.size()) {
        engine::logError(std::string("The profile has no ") + what + " name " + std::to_string(index) + " (" +
                         std::to_string(names.size()) + " given, " + std::to_string(cycle) + " needed).");
        return;
    }
    const std::string& name = names[static_cast<std::size_t>(index)];
    PlayerPreference::writeString(key, name);
    engine::logInfo(PlayerPreference::readString(key) + " <" + key.name + "> " + name);
}

void GenericPlayerProfile::onFrame() {
    setLabel(PlayerRank, PlayerPreference::readString(keys::kPlayerRank));
    setLabel(CurrentPlanet, PlayerPreference::readString(keys::kCurrentPlanet));
    setLabel(CurrentLevel, std::to_string(ShownLevel(PlayerPreference::levelNo())));
    setLabel(TotalKills, std::to_string(PlayerPreference::readInt(keys::kTotalKills)));
    setLabel(TotalWavesFaced, std::to_string(PlayerPreference::readInt(keys::kTotalWavesFaced)));
}

// ------------------------------------------------------------ choices

void GenericPlayerProfile::SetPlayerImage(int ImageID) {
    // Checked before saving, so a refused number changes neither the stored choice nor the
    // picture.
    if (ImageID < 0 || static_cast<std::size_t>(ImageID) >= avatars.size()) {
        engine::logError("Avatar " + std::to_string(ImageID) + " does not exist; " + std::to_string(avatars.size()) +
                         " to choose from.");
        return;
    }
    PlayerPreference::writeInt(keys::kPlayerImage, ImageID);
    ApplyAvatar(PlayerPreference::readInt(keys::kPlayerImage));
}

void GenericPlayerProfile::SetPlayerName(const std::string& Name) {
    const std::string name = NormalizedName(Name);
    PlayerPreference::writeString(keys::kPlayerName, name);
    ApplyName(name);
}

void GenericPlayerProfile::ApplyAvatar(int imageId) {
    // onCreate passes the saved number straight in, so the range has to be checked here as well as
    // in SetPlayerImage.
    if (imageId < 0 || static_cast<std::size_t>(imageId) >= avatars.size()) {
        engine::logError("The saved avatar " + std::to_string(imageId) + " is not among the " +
                         std::to_string(avatars.size()) + " avatars; the picture stays.");
        return;
    }
    const engine::SpritePtr& sprite = avatars[static_cast<std::size_t>(imageId)];
    for (const auto& image : PlayerImage)
        if (image) image->sprite = sprite;
}

void GenericPlayerProfile::ApplyName(const std::string& name) {
    for (const auto& label : PlayerName) setLabel(label, name);
}

}  // namespace nebula
