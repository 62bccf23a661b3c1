#pragma once
// The number a scene object's name carries ("Level-12", "Scroll View-2"): the name with
// every copy of a marker removed, read as a whole decimal integer.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace nebula {

// Nothing when what is left is empty or is not exactly one decimal integer ("12 (1)").
inline std::optional<int> numberInName(std::string name, std::string_view marker) {
    if (!marker.empty())
        for (std::size_t at = name.find(marker); at != std::string::npos; at = name.find(marker, at))
            name.erase(at, marker.size());
    int value = 0;
    const char* first = name.data();
    const char* last = first + name.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (name.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace nebula
