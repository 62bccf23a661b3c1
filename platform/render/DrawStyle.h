#pragma once
// How the scene renderer draws for the player's eyes (a runtime service; absent, the plain
// look). It changes pictures only, never what happens in the game.
namespace engine {

struct DrawStyle {
    // Sprites' outlines show and backdrops darken.
    bool highContrast = false;
    // What a backdrop keeps of its colour in high contrast.
    float backdropLevel = 0.45f;
};

}  // namespace engine
