#pragma once
// Sets the game up for the options given and runs it to the end.
#include "app/Options.h"

namespace nebula {

int runApp(const Options& options);

}  // namespace nebula
