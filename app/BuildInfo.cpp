/*
 * Returns the version text that the build supplies as the NEBULA_VERSION macro.
 */
#include "app/BuildInfo.h"

namespace nebula {

const char* gameVersion() { return NEBULA_VERSION; }

}  // namespace nebula
