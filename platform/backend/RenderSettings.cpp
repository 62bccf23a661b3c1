#include "platform/backend/RenderSettings.h"

#include <cstdlib>

namespace engine {

FontSettings FontSettings::resolved() const {
    FontSettings out = *this;
    if (out.path.empty()) {
        const char* env = std::getenv("NEBULA_FONT");
        if (env && *env) out.path = env;
    }
    if (out.path.empty()) {
        out.path = kDefaultRegular;
        if (out.boldPath.empty()) out.boldPath = kDefaultBold;
    }
    // A chosen font without a bold file gets a synthetic bold from the same face.
    return out;
}

}  // namespace engine
