#pragma once
// The whole catalogue generated once for all art tests: generation is the slow part.
#include <vector>

#include "art/Catalogue.h"

namespace arttest {

inline const std::vector<art::Picture>& generatedOnce() {
    static const std::vector<art::Picture> all = art::generateAll(1);
    return all;
}

} // namespace arttest
