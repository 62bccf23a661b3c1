#pragma once
// The text of prefs.json: turns the store's values into a JSON document and back.
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
// in a "keyBytes" field of its entry.
//
// Reading goes value by value. The document must be a JSON object with a "format" number the
// game knows and a "values" object; anything else makes the whole file unreadable, since
// nothing in it can be trusted. Inside "values", an entry that cannot be used is left out and
// listed with why: another shape than the writer's ("is malformed"), a value that does not fit
// its type ("has the wrong type"), a number outside its type's range ("is out of range": an int
// beyond 32 bits, a float beyond the float range), a string or key longer than
// PreferenceStore::kMaxStringBytes ("is too long"; it is never cut). Every other entry is kept.
class PrefsFormat {
public:
    using Values = std::map<std::string, PreferenceStore::Value>;
    static constexpr int kVersion = 1;

    // One entry of "values" that was left out.
    struct Dropped {
        std::string key;     // as far as it could be read (the JSON name when its keyBytes are bad)
        std::string reason;  // "is out of range (99999999999)", for the log line
    };

    struct ParseResult {
        bool ok = false;               // false: the whole document was refused
        std::string reason;            // why it was refused
        Values values;                 // every usable value
        std::vector<Dropped> dropped;  // the entries left out, by their names in the file
    };

    static std::string write(const Values& values);
    // Never throws. A refused document comes back with ok false and a reason; a readable one
    // with ok true, its usable values and the entries it had to leave out.
    static ParseResult read(std::string_view bytes);

    // A key as a log line shows it: quoted and escaped, whatever bytes it holds, and only its
    // first 60 bytes when it is longer.
    static std::string keyForLog(const std::string& key);
};

}  // namespace engine
