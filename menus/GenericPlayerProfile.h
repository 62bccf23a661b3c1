#pragma once
// The player's profile panel: rank and planet from the level being played, the level, the
// lifetime kills and waves, and the avatar and name the player chose.
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefsKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Texture.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace nebula {

class GenericPlayerProfile : public engine::Component {
public:
    engine::Ref<engine::Text> PlayerRank;
    engine::Ref<engine::Text> CurrentPlanet;
    engine::Ref<engine::Text> CurrentLevel;
    engine::Ref<engine::Text> TotalKills;
    engine::Ref<engine::Text> TotalWavesFaced;
    std::vector<engine::Ref<engine::Image>> PlayerImage;  // every place that shows the avatar
    std::vector<engine::SpritePtr> avatars;
    std::vector<engine::Ref<engine::Text>> PlayerName;  // every place that shows the name
    std::vector<std::string> PlayerRanksName;           // at least kRankCycle
    std::vector<std::string> PlanetsName;               // at least kPlanetCycle

    // The rank follows the level in a cycle of five, the planet in a cycle of ten.
    static constexpr int kRankCycle = 5;
    static constexpr int kPlanetCycle = 10;
    // A name is at most this many characters; an empty one is the default name.
    static constexpr int kMaxNameLength = 16;
    static constexpr const char* kDefaultName = "Pilot";

    void onCreate() override;
    void onFrame() override;

    void SetPlayerImage(int ImageID);
    void SetPlayerName(const std::string& Name);

    // The name as it is kept and shown: whitespace trimmed at both ends, control characters
    // and broken UTF-8 dropped, at most kMaxNameLength characters (never half a character),
    // and the default name when nothing is left.
    static std::string NormalizedName(std::string_view name);
    // The level as the profile shows it, counted from 1; a level below 0 reads as level 1.
    static int ShownLevel(int levelNo);

private:
    void StoreCycleName(const std::vector<std::string>& names, int cycle, int levelNo, const keys::StringKey& key,
                        const char* what);
    void ApplyAvatar(int imageId);
    void ApplyName(const std::string& name);
};

}  // namespace nebula
