#pragma once
// Installs the device services of a run: the ad network and caller ID set-up stand-ins the
// command line asks for, and in a window the controller rumble and the browser for links.
namespace engine {
class Runtime;
}

namespace nebula {

struct Options;

void installPlatformServices(engine::Runtime& runtime, const Options& options, bool windowed);

}  // namespace nebula
