// Writes the program's icon in the sizes asked for, as the hicolor icon theme lays them out:
//   nebula_icons OUTDIR NAME SIZE...   ->   OUTDIR/SIZExSIZE/apps/NAME.png
// The build runs it, so the installed icons come from the same art code as the game.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "art/AppIconArt.h"
#include "platform/backend/headless/PngFile.h"

namespace {

// A file name of letters, digits, dots, dashes and underscores: it can never leave OUTDIR.
bool plainName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

engine::PixelImage toPixels(const art::Image& image) {
    engine::PixelImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgba.reserve(image.pixels.size() * 4);
    for (std::uint32_t v : image.pixels) {
        const art::Rgba8 c = art::unpackRgba(v);
        out.rgba.insert(out.rgba.end(), {c.r, c.g, c.b, c.a});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: nebula_icons OUTDIR NAME SIZE...  (sizes " +
                              std::to_string(art::kAppIconMinSize) + " to " + std::to_string(art::kAppIconMaxSize) +
                              ")";
    if (argc < 4) {
        std::cerr << usage << "\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    if (!plainName(name)) {
        std::cerr << "nebula_icons: NAME must be letters, digits, '.', '-' or '_', got '" << name << "'\n";
        return 2;
    }
    // Every size is checked before anything is written.
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < art::kAppIconMinSize ||
            size > art::kAppIconMaxSize) {
            std::cerr << "nebula_icons: bad size '" << text << "'; " << usage << "\n";
            return 2;
        }
        sizes.push_back(size);
    }
    for (int size : sizes) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = out / dim / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            std::cerr << "nebula_icons: cannot create " << folder.string() << ": " << ec.message() << "\n";
            return 1;
        }
        if (!engine::writePng(toPixels(art::makeAppIcon(size)), (folder / (name + ".png")).string())) return 1;
    }
    return 0;
}
