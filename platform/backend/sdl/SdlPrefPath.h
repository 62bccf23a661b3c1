#pragma once
// SDL's per-user folder for an application's own files: on a phone, the app's private storage.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The folder, made when missing, without a trailing separator; nothing (and SDL's reason in
// error) when SDL cannot give one.
std::optional<std::filesystem::path> sdlPrefPath(const std::string& org, const std::string& app,
                                                 std::string* error = nullptr);

}  // namespace engine
