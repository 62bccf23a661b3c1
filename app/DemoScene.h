#pragma once
// A small stand-in scene (a title and a bar that fills with scene time), shown until the
// game's own scenes are plugged into the app.
namespace engine {
class Runtime;
}

namespace nebula {

void buildDemoScene(engine::Runtime& runtime);

}  // namespace nebula
