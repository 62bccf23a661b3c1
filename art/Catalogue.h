#pragma once
// Every picture the game uses, by stable name, generated from one seed at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/Picture.h"

namespace art {

// All picture names, in the order generateAll returns them.
const std::vector<std::string>& catalogue();
// Every catalogue picture; the same seed always gives the same pixels. With threads > 1
// the pictures are shared out among that many workers; the result is identical.
std::vector<Picture> generateAll(std::uint32_t seed = 1, int threads = 1);
// One picture by name, identical to its copy in generateAll; nothing for unknown names.
std::optional<Picture> generatePicture(std::string_view name, std::uint32_t seed = 1);

} // namespace art
