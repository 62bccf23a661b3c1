/*
 * Maps publishers to their command-line names and back. Parsing is exact and case-sensitive, and
 * an unknown name gives nullopt rather than None.
 */
#include "services/Publisher.h"

namespace nebula {

const char* publisherName(Publisher publisher) {
    switch (publisher) {
        case Publisher::None:
            return "none";
        case Publisher::Harrowfen:
            return "harrowfen";
    }
    return "none";
}

std::optional<Publisher> parsePublisher(std::string_view name) {
    if (name == "none") return Publisher::None;
    if (name == "harrowfen") return Publisher::Harrowfen;
    return std::nullopt;
}

}  // namespace nebula
