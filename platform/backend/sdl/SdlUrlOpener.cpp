/*
 * Hands the link to SDL and logs the outcome; success means the request was accepted, not that a
 * page loaded.
 */
#include "platform/backend/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace engine {

bool SdlUrlOpener::launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        logError("Could not open " + url + " in a browser: " + SDL_GetError());
        return false;
    }
    logInfo("Opened " + url);
    return true;
}

}  // namespace engine
