#pragma once
// Whose pages the consent screen's links open: our own, or a publishing partner's.
#include <optional>
#include <string_view>

namespace nebula {

enum class Publisher { None = 0, Harrowfen = 1 };

// "none" or "harrowfen", as the command line names them.
const char* publisherName(Publisher publisher);
std::optional<Publisher> parsePublisher(std::string_view name);

}  // namespace nebula
