#pragma once
// The menus' round icon buttons: a coloured disc with a white symbol, in the kit's style.
#include <string_view>

#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

enum class Icon { Home, Back, Close, Hangar, Store, Daily, Gift, Video, Profile, Settings, Map, Play, Upgrade, Replay };

struct IconName {
    Icon icon;
    std::string_view name;
};

// Every icon with its picture name, in catalogue order.
inline constexpr IconName kIcons[] = {
    {Icon::Home, "icon_home"},       {Icon::Back, "icon_back"},         {Icon::Close, "icon_close"},
    {Icon::Hangar, "icon_hangar"},   {Icon::Store, "icon_store"},       {Icon::Daily, "icon_daily"},
    {Icon::Gift, "icon_gift"},       {Icon::Video, "icon_video"},       {Icon::Profile, "icon_profile"},
    {Icon::Settings, "icon_settings"}, {Icon::Map, "icon_map"},         {Icon::Play, "icon_play"},
    {Icon::Upgrade, "icon_upgrade"},
    {Icon::Replay, "icon_replay"},
};

// Icons use 100 pixels per unit, like the rest of the kit.
Picture makeIcon(Icon icon, Rng& rng);

} // namespace art
