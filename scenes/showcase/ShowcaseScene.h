#pragma once
// The look-book scene (--showcase): every generated picture in a grid with its name, and the
// UI pieces (buttons, a slider, a filled bar, aligned text) drawn by the real renderer.
#include <string>
#include <vector>

namespace engine {
class Runtime;
}  // namespace engine

namespace nebula {

// The names of the game's sprites, in catalogue order (uploads them on first use).
std::vector<std::string> showcaseNames(engine::Runtime& runtime);

void buildShowcaseScene(engine::Runtime& runtime);

}  // namespace nebula
