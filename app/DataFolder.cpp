/*
 * Picks the save folder in a fixed order: the command-line option, then on Android the pref-path
 * source, then the preference store's default.
 */
#include "app/DataFolder.h"

#include "platform/backend/sdl/SdlPrefPath.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

std::filesystem::path chooseDataFolder(const std::string& dataDirOption, DataPlatform platform,
                                       const PrefPathSource& prefPath) {
    if (!dataDirOption.empty()) return dataDirOption;
    if (platform == DataPlatform::Android) {
        std::string error;
        // An empty std::function would throw when called, so a missing source counts as no folder;
        // its error stays empty and the log says "no answer".
        if (auto folder = prefPath ? prefPath(error) : std::nullopt) return *folder;
        engine::logError("No folder for the saved progress from SDL (" + (error.empty() ? "no answer" : error) +
                         "); trying " + engine::PreferenceStore::defaultFolder().string());
    }
    return engine::PreferenceStore::defaultFolder();
}

std::filesystem::path chooseDataFolder(const std::string& dataDirOption) {
    return chooseDataFolder(dataDirOption, kThisPlatform,
                            [](std::string& error) { return engine::sdlPrefPath(kPrefPathOrg, kPrefPathApp, &error); });
}

}  // namespace nebula
