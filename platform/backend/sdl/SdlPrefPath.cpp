/*
 * Copies the folder SDL returns, frees SDL's own string and strips trailing slashes, though a lone
 * "/" stays; on failure error may be null.
 */
#include "platform/backend/sdl/SdlPrefPath.h"

#include <SDL.h>

namespace engine {

std::optional<std::filesystem::path> sdlPrefPath(const std::string& org, const std::string& app, std::string* error) {
    char* raw = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!raw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    std::string text = raw;
    SDL_free(raw);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return std::filesystem::path(text);
}

}  // namespace engine
