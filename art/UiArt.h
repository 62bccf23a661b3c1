#pragma once
// The interface kit: panels, buttons, currency icons, stars, small symbols and banners.
#include <string_view>

#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

enum class UiPiece {
    Panel, Button, ButtonGreen, ButtonRed, Coin, Gem, Star, StarEmpty, Tick, Plus, Lock, Pause, Pip,
    WaveBanner, BossBanner, White, SliderBar, SliderKnob
};

struct UiPieceName {
    UiPiece piece;
    std::string_view name;
};

// Every piece with its picture name, in catalogue order.
inline constexpr UiPieceName kUiPieces[] = {
    {UiPiece::Panel, "ui_panel"},           {UiPiece::Button, "ui_button"},
    {UiPiece::ButtonGreen, "ui_button_green"}, {UiPiece::ButtonRed, "ui_button_red"},
    {UiPiece::Coin, "ui_coin"},             {UiPiece::Gem, "ui_gem"},
    {UiPiece::Star, "ui_star"},             {UiPiece::StarEmpty, "ui_star_empty"},
    {UiPiece::Tick, "ui_tick"},             {UiPiece::Plus, "ui_plus"},
    {UiPiece::Lock, "ui_lock"},             {UiPiece::Pause, "ui_pause"},
    {UiPiece::Pip, "ui_pip"},               {UiPiece::WaveBanner, "ui_wave_banner"},
    {UiPiece::BossBanner, "ui_boss_banner"}, {UiPiece::White, "ui_white"},
    {UiPiece::SliderBar, "ui_slider_bar"},  {UiPiece::SliderKnob, "ui_slider_knob"},
};

// UI pictures use 100 pixels per unit; screens place them in pixels anyway.
Picture makeUiPiece(UiPiece piece, Rng& rng);

} // namespace art
