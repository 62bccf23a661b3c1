/*
 * Converts the preference map to JSON text and back, keeping every value's type and exact bits.
 * Writing builds the text by hand, one object per key with a field naming the type, and falls back
 * to hex for strings and keys that are not valid UTF-8. Reading parses the text with
 * nlohmann::json, checks the format number, then judges each entry separately. A fault in the
 * document refuses the whole file, while a fault in one entry only adds its key and reason to the
 * dropped list. The writer and the entry reader must change together, because unknown fields are
 * rejected.
 */
#include "platform/prefs/PrefsFormat.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Used when a "nan" entry carries no bits field.
constexpr std::uint32_t kQuietNan = 0x7fc00000u;

// JSON text of s, or false when s is not valid UTF-8 (JSON cannot hold it as text).
bool quoted(const std::string& s, std::string& out) {
    // Plain printable ASCII needs no escapes; keys nearly always are.
    bool plain = true;
    // The unsigned loop variable matters: with a signed char, bytes from 0x80 up would compare as
    // negative. Quotes, backslashes and control characters need escapes, so they go to the library
    // below.
    for (unsigned char c : s) plain = plain && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    if (plain) {
        out.assign(1, '"').append(s).push_back('"');
        return true;
    }
    try {
        // dump throws on invalid UTF-8 before out is assigned; the caller then stores the bytes as
        // hex.
        out = Json(s).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// Two lowercase digits per byte, high half first: byte 0xff becomes "ff" and 0x0a becomes "0a".
std::string toHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& hex, std::string& out) {
    // An odd length cannot be whole bytes. An empty text is valid and decodes to an empty string.
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // from_chars stops at the first non-hex character, so "4g" parses as 4 but ends one place
        // early. Comparing end with the full pair turns that into a failure.
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

// A NaN has all exponent bits set and a nonzero fraction: 0x7fc00000 passes, while 0x7f800000,
// which is infinity, does not.
bool isNanBits(std::uint32_t bits) { return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0; }

// The number text for a finite float that the reader (strtod, then a cast to float) turns
// back into exactly the same bits.
std::string floatText(float f) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    std::string text(buffer, end);
    const double reread = std::strtod(text.c_str(), nullptr);
    // The shortest text for a float may misread by way of double. FLT_MAX prints as 3.4028235e+38,
    // which as a double lies above FLT_MAX and which readFloat would refuse, so the longer double
    // form 3.4028234663852886e+38 is written instead.
    const bool exact = std::fabs(reread) <= FLT_MAX &&
                       std::bit_cast<std::uint32_t>(static_cast<float>(reread)) == std::bit_cast<std::uint32_t>(f);
    if (!exact) {
        // The double of the float itself always reads back exactly.
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(f)).ptr;
        text.assign(buffer, end);
    }
    // Keeps the number a float in JSON: 3 becomes 3.0. It also preserves negative zero, since a
    // bare -0 would be parsed as an integer and lose its sign.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Writes the inside of an entry's braces. The field name carries the type, so an int 3 and a float
// 3.0 stay distinct when read back.
void appendEntry(std::string& out, const PreferenceStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        char digits[16];
        out += "\"int\": ";
        out.append(digits, std::to_chars(digits, digits + sizeof digits, *i).ptr);
        return;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        // JSON has no infinity or NaN, so these are written as words that readFloat recognises.
        if (std::isfinite(*f)) {
            out += "\"float\": ";
            out += floatText(*f);
        } else if (std::isinf(*f)) {
            out += *f > 0 ? "\"float\": \"inf\"" : "\"float\": \"-inf\"";
        } else {
            // The NaN's raw bits are stored as eight hex digits, so its payload and sign come back
            // unchanged.
            char bits[9];
            const auto end = std::to_chars(bits, bits + 8, std::bit_cast<std::uint32_t>(*f), 16).ptr;
            out += "\"float\": \"nan\", \"bits\": \"";
            out.append(8 - static_cast<std::size_t>(end - bits), '0').append(bits, end) += '"';
        }
        return;
    }
    // The choice between "string" and "bytes" rests only on whether the text is valid UTF-8; both
    // read back as a string value.
    const auto& s = std::get<std::string>(value);
    std::string text;
    if (quoted(s, text)) out.append("\"string\": ").append(text);
    else out.append("\"bytes\": \"").append(toHex(s)) += '"';
}

// Why an entry cannot be used; empty when it can.
using Why = std::string;

// What a JSON value is, in words, for a log line that must not echo what the file holds.
const char* kindOf(const Json& j) {
    // The default branch covers both the signed and the unsigned integer kinds.
    switch (j.type()) {
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::number_float: return "a number with a fraction";
        default: return "a whole number";
    }
}

Why wrongType(const Json& j, const char* type) {
    return std::string("has the wrong type (") + kindOf(j) + ", not " + type + ")";
}

// Whole numbers are shown as typed; others are left out of the line.
Why outOfRange(const Json& j) {
    // is_number_integer is true for unsigned numbers too, so 2147483648 given for an int is shown
    // in the log line.
    if (j.is_number_integer()) return "is out of range (" + j.dump() + ")";
    return "is out of range";
}

Why malformed(const char* detail) { return std::string("is malformed (") + detail + ")"; }

Why tooLong(std::size_t bytes, const char* what) {
    return std::string(what) + " too long (" + std::to_string(bytes) + " bytes, at most " +
           std::to_string(PreferenceStore::kMaxStringBytes) + ")";
}

Why readInt(const Json& j, std::int32_t& out) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative whole numbers as unsigned, so they are compared as such
    // first; a signed read could turn a huge one negative and let it pass.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) return outOfRange(j);
        out = static_cast<std::int32_t>(v);
        return {};
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < kMin || v > kMax) return outOfRange(j);
        out = static_cast<std::int32_t>(v);
        return {};
    }
    if (j.is_number_float()) {
        // Digits beyond 64 bits reach us as a double: a whole number still, just too large.
        const double d = j.get<double>();
        // 1e10 is whole and above the int maximum, so it is out of range. 2.5 falls through and is
        // reported as the wrong type.
        if (d == std::trunc(d) && (d < kMin || d > kMax)) return outOfRange(j);
    }
    return wrongType(j, "an int");
}

// Accepts any JSON number within the float range, plus the words "nan", "inf" and "-inf". The bits
// pointer is null when the entry has no such field, and it is allowed only beside "nan".
Why readFloat(const Json& j, const Json* bits, float& out) {
    if (j.is_string()) {
        const auto& word = j.get_ref<const std::string&>();
        if (word == "nan") {
            std::uint32_t pattern = kQuietNan;
            if (bits) {
                if (!bits->is_string()) return malformed("its bits are not text");
                const auto& hex = bits->get_ref<const std::string&>();
                // More than 32 bits gives an error code, and a stray character leaves end short of
                // the text; both are refused. Fewer than eight digits are accepted if they still
                // form a NaN.
                const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), pattern, 16);
                if (hex.empty() || ec != std::errc() || end != hex.data() + hex.size())
                    return malformed("its bits are not 32-bit hex");
                if (!isNanBits(pattern)) return malformed("its bits are not a NaN");
            }
            out = std::bit_cast<float>(pattern);
            return {};
        }
        if (bits) return malformed("bits on a float that is not NaN");
        if (word == "inf") out = std::numeric_limits<float>::infinity();
        else if (word == "-inf") out = -std::numeric_limits<float>::infinity();
        else return wrongType(j, "a float");
        return {};
    }
    if (bits) return malformed("bits on a float that is not NaN");
    // Whole numbers need no range check, because even the largest 64-bit value, about 1.8e19, is
    // far below FLT_MAX.
    if (j.is_number_unsigned()) out = static_cast<float>(j.get<std::uint64_t>());
    else if (j.is_number_integer()) out = static_cast<float>(j.get<std::int64_t>());
    else if (j.is_number_float()) {
        const double d = j.get<double>();
        // beyond the float range the cast has no defined result
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return outOfRange(j);
        out = static_cast<float>(d);
    } else {
        return wrongType(j, "a float");
    }
    return {};
}

Why readText(const Json& j, std::string& out) {
    if (!j.is_string()) return wrongType(j, "a string");
    const auto& text = j.get_ref<const std::string&>();
    // The limit counts bytes after JSON escapes are decoded, and a text of exactly kMaxStringBytes
    // is kept.
    if (text.size() > PreferenceStore::kMaxStringBytes) return tooLong(text.size(), "is");
    out = text;
    return {};
}

Why readBytes(const Json& j, std::string& out) {
    if (!j.is_string()) return wrongType(j, "hex bytes");
    const auto& hex = j.get_ref<const std::string&>();
    // Two digits make one byte, so the limit applies to the decoded size and is tested before any
    // decoding work.
    if (hex.size() / 2 > PreferenceStore::kMaxStringBytes) return tooLong(hex.size() / 2, "is");
    if (!fromHex(hex, out)) return malformed("its bytes are not hex");
    return {};
}

// One entry of "values"; the reason it cannot be used when its shape is anything the writer
// would not produce or its value does not fit.
Why readEntry(const std::string& name, const Json& entry, std::string& key, PreferenceStore::Value& value) {
    // Set first so that an entry refused early can still be reported under its name in the file.
    key = name;
    if (!entry.is_object()) return malformed("a bare value without its type");
    const Json* typed = nullptr;
    const Json* bits = nullptr;
    const Json* keyBytes = nullptr;
    std::string type;
    // Fields may come in any order, so this pass only collects pointers into the entry; the
    // combinations are judged once all are known.
    for (const auto& [field, item] : entry.items()) {
        if (field == "bits") bits = &item;
        else if (field == "keyBytes") keyBytes = &item;
        else if (field == "int" || field == "float" || field == "string" || field == "bytes") {
            // Without this, an entry holding both "int" and "string" would silently take whichever
            // came last.
            if (typed) return malformed("two types");
            typed = &item;
            type = field;
        } else {
            return malformed("an unknown field");
        }
    }
    if (keyBytes) {
        std::string raw;
        if (!keyBytes->is_string() || !fromHex(keyBytes->get_ref<const std::string&>(), raw))
            return malformed("its keyBytes are not hex");
        // The object name was only a placeholder; the decoded bytes are the real key and replace
        // it.
        key = std::move(raw);
    }
    // Checked after keyBytes is decoded, so the limit applies to the real key and not to its
    // longer hex form.
    if (key.size() > PreferenceStore::kMaxStringBytes) return tooLong(key.size(), "has a name");
    if (!typed) return malformed("no type");
    // For a float, readFloat goes on to check that the value is "nan".
    if (bits && type != "float") return malformed("bits on a value that is not a float");

    if (type == "int") {
        std::int32_t i = 0;
        if (Why why = readInt(*typed, i); !why.empty()) return why;
        value = i;
    } else if (type == "float") {
        float f = 0.0f;
        if (Why why = readFloat(*typed, bits, f); !why.empty()) return why;
        value = f;
    } else {
        std::string text;
        // Both readers fill the same string, so how the text was stored makes no difference to the
        // caller.
        if (Why why = type == "string" ? readText(*typed, text) : readBytes(*typed, text); !why.empty()) return why;
        value = std::move(text);
    }
    return {};
}

// Leaves ok untouched; readDocument sets it to true only after all entries have been handled.
PrefsFormat::ParseResult refuse(std::string reason) {
    PrefsFormat::ParseResult result;
    result.reason = std::move(reason);
    return result;
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? and nothing else.
bool isJsonNumber(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    // A leading zero must stand alone: in "012" the scan stops after the 0, and the final length
    // test refuses it.
    if (i < t.size() && t[i] == '0') ++i;
    else if (!digits()) return false;
    // The comma steps past the dot before digits are required, so "1." fails.
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// JSON allows numbers no double holds (1e400), and the JSON reader refuses those outright,
// which would cost the whole file. Each becomes 1e300 (its sign kept), padded with spaces to
// its own length: still beyond the range of every value, and every byte offset after it, as
// a later parse error names it, unchanged. Text inside strings is left alone.
std::string tameHugeNumbers(std::string_view text) {
    std::string out(text);
    const auto numberChar = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    bool inString = false;
    for (std::size_t i = 0; i < out.size();) {
        const char c = out[i];
        if (inString) {
            // Skips the escaped character together with its backslash, so an escaped quote does
            // not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        // Takes the longest run of number characters, which may not be a number at all. Something
        // like 1-2 fails isJsonNumber and stays as it is, for the parser to report.
        std::size_t end = i;
        while (end < out.size() && numberChar(out[end])) ++end;
        const std::string token = out.substr(i, end - i);
        // For "1e4000" strtod gives infinity, and the six characters become "1e300" and one space.
        // readInt and readFloat then find 1e300 out of range, so one entry is dropped and the rest
        // of the file survives.
        if (isJsonNumber(token) && std::isinf(std::strtod(token.c_str(), nullptr))) {
            const std::string big = token[0] == '-' ? "-1e300" : "1e300";
            if (big.size() <= token.size())
                out.replace(i, token.size(), big + std::string(token.size() - big.size(), ' '));
        }
        // The replacement has the token's own length, so end is still the right place to continue.
        i = end;
    }
    return out;
}

Json parseJson(std::string_view bytes) {
    // The copy and second parse are paid for only when a number overflowed. Syntax errors are a
    // different exception type and pass straight to readDocument, from either parse.
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::out_of_range&) {
        const std::string tamed = tameHugeNumbers(bytes);
        return Json::parse(tamed.begin(), tamed.end());
    }
}

PrefsFormat::ParseResult readDocument(std::string_view bytes) {
    // A file of nothing but white space gets a clearer reason than a syntax error would give.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return refuse("the file is empty");

    Json doc;
    try {
        doc = parseJson(bytes);
    } catch (const Json::parse_error& e) {
        return refuse("it is not valid JSON (broken at byte " + std::to_string(e.byte) + ")");
    }

    if (!doc.is_object()) return refuse("it is not a preference file (no format number)");
    const auto format = doc.find("format");
    // A format written as 1.0 is a float to the parser and is refused like a missing one.
    if (format == doc.end() || !format->is_number_integer()) return refuse("it is not a preference file (no format number)");
    // An unsigned number is compared as unsigned, because one above the signed 64-bit range could
    // wrap to a negative and miss this test.
    if (format->is_number_unsigned() ? format->get<std::uint64_t>() > static_cast<std::uint64_t>(PrefsFormat::kVersion)
                                     : format->get<std::int64_t>() > PrefsFormat::kVersion)
        return refuse("it was written by a newer version of the game (format " + format->dump() + ")");
    // Zero and negative numbers end here; the conversion fits, since anything above kVersion has
    // already been refused.
    if (format->get<std::int64_t>() < 1) return refuse("it has an unknown format number (" + format->dump() + ")");

    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return refuse("it has no \"values\" object");

    PrefsFormat::ParseResult result;
    for (const auto& [name, entry] : values->items()) {
        std::string key;
        PreferenceStore::Value value;
        if (Why why = readEntry(name, entry, key, value); !why.empty()) {
            // A bad entry does not stop the loop. The store uses the dropped key to look for a
            // replacement in the backup.
            result.dropped.push_back({std::move(key), std::move(why)});
            continue;
        }
        // If a plain name and a keyBytes entry decode to the same key, the one handled later wins.
        result.values.insert_or_assign(std::move(key), std::move(value));
    }
    // ok stays true even when entries were dropped, so callers must look at the dropped list as
    // well.
    result.ok = true;
    return result;
}

}  // namespace

// Quotes and escapes the key as ASCII, so a newline in it cannot split a log line, and invalid
// UTF-8 is replaced instead of throwing. Long keys are cut at 60 bytes or just before: if a
// three-byte character fills bytes 59 to 61, the cut moves back to 59 and "..." follows.
std::string PrefsFormat::keyForLog(const std::string& key) {
    constexpr std::size_t kShown = 60;
    if (key.size() <= kShown) return Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
    // Cut between characters, never inside one.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xc0) == 0x80) --cut;
    return Json(key.substr(0, cut)).dump(-1, ' ', true, Json::error_handler_t::replace) + "...";
}

std::string PrefsFormat::write(const Values& values) {
    std::string out = "{\n  \"format\": " + std::to_string(kVersion) + ",\n  \"values\": {";
    // Only an estimate to save reallocations; longer entries simply make the string grow.
    out.reserve(64 + values.size() * 48);
    std::set<std::string> placeholders;
    bool first = true;
    for (const auto& [key, value] : values) {
        // The comma goes before each entry but the first, so none trails the last one, which JSON
        // would not allow.
        out += first ? "\n    " : ",\n    ";
        first = false;
        std::string name;
        if (quoted(key, name)) {
            out.append(name).append(": {");
        } else {
            // Object names must be text: a readable stand-in that no real key uses.
            const std::string hex = toHex(key);
            // A key of the single byte 0xff becomes "keyBytes:ff", or "keyBytes:ff+" if a stored
            // key already has that name. Without the check, two entries would share one name and
            // the parser would keep only one.
            std::string stand = "keyBytes:" + hex;
            while (values.count(stand) || placeholders.count(stand)) stand += "+";
            placeholders.insert(stand);
            out += "\"" + stand + "\": {\"keyBytes\": \"" + hex + "\", ";
        }
        appendEntry(out, value);
        out += '}';
    }
    // With no entries the braces close on the same line, giving an empty values object that read
    // accepts.
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

// Turns any exception into an ordinary refusal, so callers need to check only ok and reason.
PrefsFormat::ParseResult PrefsFormat::read(std::string_view bytes) {
    try {
        return readDocument(bytes);
    } catch (const std::exception& e) {
        // the checks above leave nothing to throw; this only guards against running out of memory
        return refuse(std::string("it could not be read (") + e.what() + ")");
    }
}

}  // namespace engine
