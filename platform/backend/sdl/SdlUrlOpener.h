#pragma once
// Opens checked web links in the desktop's browser through SDL.
#include "platform/services/UrlOpener.h"

namespace engine {

class SdlUrlOpener : public UrlOpener {
protected:
    bool launch(const std::string& url) override;
};

}  // namespace engine
