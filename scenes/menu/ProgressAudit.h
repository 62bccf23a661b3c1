#pragma once
// Checks that a saved progress agrees with itself: the balances against the ledger and the
// prices of everything owned, and the hangar's and store's rows against their rules. A
// purchase torn by a crash (paid and missing, or granted and unpaid) breaks one of them.
#include <string>
#include <vector>

#include "platform/prefs/PrefsFormat.h"

namespace nebula {

class ProgressAudit {
public:
    struct Options {
        // No video was ever watched: everything received is then the levels' first wins and
        // the daily rewards, which the save records, so the coins received must match exactly.
        bool noVideos = false;
    };

    // One line per disagreement; empty when the progress is whole.
    static std::vector<std::string> check(const engine::PrefsFormat::Values& values, Options options);
    // The same for a data folder's prefs.json, read as the game reads it (its backup when
    // prefs.json is missing). A file that cannot be read is a problem of its own.
    static std::vector<std::string> checkFolder(const std::string& folder, Options options);

    // What the owned drones, upgrades and store items cost, and what was used up, in coins and gems.
    struct Spent {
        long long coins = 0;
        long long gems = 0;
    };
    static Spent spent(const engine::PrefsFormat::Values& values);
};

}  // namespace nebula
