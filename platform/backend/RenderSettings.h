#pragma once
// Settings and counters shared by the window and the off-screen renderer.
#include <string>

namespace engine {

// Where the text fonts come from: an explicit path, else NEBULA_FONT, else DejaVu Sans.
struct FontSettings {
    std::string path;      // regular face; empty: NEBULA_FONT or the system default
    std::string boldPath;  // empty: the default bold face beside it, or a synthetic bold

#ifdef __ANDROID__
    // Inside the app's package: SDL opens a relative path from its assets.
    static constexpr const char* kDefaultRegular = "fonts/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold = "fonts/DejaVuSans-Bold.ttf";
#else
    static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

    // Fills empty fields from the environment and the defaults.
    FontSettings resolved() const;
    // Whether the file opens as a font (to check a chosen font once, before any renderer).
    static bool canOpen(const std::string& path);
};

// What the last executed draw list cost.
struct DrawStats {
    int drawCalls = 0;  // geometry batches plus text blits
    int quads = 0;
    int texts = 0;
    int textureUploads = 0;
    int culled = 0;            // quads wholly off the screen, not drawn
    int scaledCopiesMade = 0;  // software renderers: pictures stretched to a new shown size
    int hidden = 0;            // software renderers: commands wholly under later opaque layers, left out
    int folded = 0;            // software renderers: fills drawn by copies of the backdrop made with them
};

}  // namespace engine
