#pragma once
// The text of prefs.json: turns the store's values into a JSON document and back.
#include <map>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace engine {

// The file keeps each value's type so an int never comes back as a float:
//
//   {
//     "format": 1,
//     "values": {
//       "coins": {"int": 100},
//       "volume": {"float": -20.5},
//       "odd": {"float": "nan", "bits": "7fc00001"},
//       "PlayerName": {"string": "Ada"},
//       "raw": {"bytes": "ff41"}
//     }
//   }
//
// Finite floats are written as the shortest decimal that reads back to the same bits.
// NaN and the infinities, which JSON has no numbers for, are written as the strings
// "nan", "inf" and "-inf" (NaN keeps its bit pattern in "bits"). Strings that are not valid
// UTF-8 are written as hex "bytes"; a key that is not valid UTF-8 is written the same way
// in a "keyBytes" field of its entry. Any other shape, or a newer format number, makes the
// whole file unreadable: the store then keeps it aside rather than guess.
class PrefsFormat {
public:
    using Values = std::map<std::string, PreferenceStore::Value>;
    static constexpr int kVersion = 1;

    struct ParseResult {
        bool ok = false;
        std::string reason;  // why the bytes were refused, for the log line
        Values values;
    };

    static std::string write(const Values& values);
    // Never throws; anything but a clean document comes back with ok false and a reason.
    static ParseResult read(std::string_view bytes);
};

}  // namespace engine
