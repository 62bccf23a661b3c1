#pragma once
// The look-book scene (--showcase): every generated picture in a grid with its name, and the
// UI pieces (buttons, a slider, a filled bar, aligned text) drawn by the real renderer.
#include <string>
#include <vector>

namespace engine {
class Runtime;
class TextureStore;
}  // namespace engine

namespace nebula {

// Packs every generated picture into the runtime's texture store as named sprites (once per
// runtime) and returns the names in catalogue order.
std::vector<std::string> loadShowcaseSprites(engine::Runtime& runtime);

void buildShowcaseScene(engine::Runtime& runtime);

}  // namespace nebula
