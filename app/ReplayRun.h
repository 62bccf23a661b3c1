#pragma once
// --replay FILE: reads and checks the file, makes a scratch data folder (the player's own is
// never opened), plays the recorded run back in it, with a window or headless, and prints the
// run's summary line and then
//   replay=matched hash=3f2a9c0d11e2b4a7 frames=8874
// (or replay=diverged at=SECONDS, naming the first second whose state hash differs, or
// replay=stopped when --frames/--seconds ended it first). A replay from another build says so
// and plays on. The exit status is 2 for a file that cannot be played, 5 when it diverged,
// else what the run's own outputs give (FrameLoop::finish).
#include <iosfwd>

#include "app/Options.h"

namespace nebula {

int runReplay(const Options& options, std::ostream& out);

}  // namespace nebula
