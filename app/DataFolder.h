#pragma once
// Where the saved progress (prefs.json) lives: decided here and nowhere else.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace nebula {

enum class DataPlatform { Desktop, Android };

#ifdef __ANDROID__
inline constexpr DataPlatform kThisPlatform = DataPlatform::Android;
#else
inline constexpr DataPlatform kThisPlatform = DataPlatform::Desktop;
#endif

// The names SDL's pref path is asked for (a phone ignores them and gives the app's own folder).
inline constexpr const char* kPrefPathOrg = "Nebula Drones";
inline constexpr const char* kPrefPathApp = "Nebula Drones";

// SDL's pref path, or nothing with the reason.
using PrefPathSource = std::function<std::optional<std::filesystem::path>(std::string& error)>;

// --data-dir when given. Otherwise on a desktop $XDG_DATA_HOME/nebula-drones (else
// ~/.local/share/nebula-drones), where every save so far lives; SDL's pref path is not
// asked there, since it names another folder. On Android the app's private folder from
// SDL's pref path; when SDL has none, one error line and the desktop's rule.
std::filesystem::path chooseDataFolder(const std::string& dataDirOption, DataPlatform platform,
                                       const PrefPathSource& prefPath);
// The same for the platform this is built for, asking SDL.
std::filesystem::path chooseDataFolder(const std::string& dataDirOption);

}  // namespace nebula
