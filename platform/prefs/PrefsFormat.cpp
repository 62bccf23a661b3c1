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

constexpr std::uint32_t kQuietNan = 0x7fc00000u;

// JSON text of s, or false when s is not valid UTF-8 (JSON cannot hold it as text).
bool quoted(const std::string& s, std::string& out) {
    // Plain printable ASCII needs no escapes; keys nearly always are.
    bool plain = true;
    for (unsigned char c : s) plain = plain && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    if (plain) {
        out.assign(1, '"').append(s).push_back('"');
        return true;
    }
    try {
        out = Json(s).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// A key made printable for a log line, whatever bytes it holds.
std::string printable(const std::string& key) {
    return Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
}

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
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

bool isNanBits(std::uint32_t bits) { return (bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0; }

// The number text for a finite float that the reader (strtod, then a cast to float) turns
// back into exactly the same bits.
std::string floatText(float f) {
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    std::string text(buffer, end);
    const double reread = std::strtod(text.c_str(), nullptr);
    const bool exact = std::fabs(reread) <= FLT_MAX &&
                       std::bit_cast<std::uint32_t>(static_cast<float>(reread)) == std::bit_cast<std::uint32_t>(f);
    if (!exact) {
        // The double of the float itself always reads back exactly.
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(f)).ptr;
        text.assign(buffer, end);
    }
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

void appendEntry(std::string& out, const PreferenceStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        char digits[16];
        out += "\"int\": ";
        out.append(digits, std::to_chars(digits, digits + sizeof digits, *i).ptr);
        return;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        if (std::isfinite(*f)) {
            out += "\"float\": ";
            out += floatText(*f);
        } else if (std::isinf(*f)) {
            out += *f > 0 ? "\"float\": \"inf\"" : "\"float\": \"-inf\"";
        } else {
            char bits[9];
            const auto end = std::to_chars(bits, bits + 8, std::bit_cast<std::uint32_t>(*f), 16).ptr;
            out += "\"float\": \"nan\", \"bits\": \"";
            out.append(8 - static_cast<std::size_t>(end - bits), '0').append(bits, end) += '"';
        }
        return;
    }
    const auto& s = std::get<std::string>(value);
    std::string text;
    if (quoted(s, text)) out.append("\"string\": ").append(text);
    else out.append("\"bytes\": \"").append(toHex(s)) += '"';
}

bool readInt(const Json& j, std::int32_t& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool readFloat(const Json& j, const Json* bits, float& out) {
    if (j.is_string()) {
        const auto& word = j.get_ref<const std::string&>();
        if (word == "nan") {
            std::uint32_t pattern = kQuietNan;
            if (bits) {
                if (!bits->is_string()) return false;
                const auto& hex = bits->get_ref<const std::string&>();
                const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), pattern, 16);
                if (hex.empty() || ec != std::errc() || end != hex.data() + hex.size() || !isNanBits(pattern))
                    return false;
            }
            out = std::bit_cast<float>(pattern);
            return true;
        }
        if (bits) return false;
        if (word == "inf") out = std::numeric_limits<float>::infinity();
        else if (word == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (bits) return false;
    if (j.is_number_unsigned()) out = static_cast<float>(j.get<std::uint64_t>());
    else if (j.is_number_integer()) out = static_cast<float>(j.get<std::int64_t>());
    else if (j.is_number_float()) {
        const double d = j.get<double>();
        // beyond the float range the cast has no defined result
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out = static_cast<float>(d);
    } else {
        return false;
    }
    return true;
}

// One entry of "values"; false when its shape is anything the writer would not produce.
bool readEntry(const std::string& name, const Json& entry, std::string& key, PreferenceStore::Value& value) {
    if (!entry.is_object()) return false;
    const Json* typed = nullptr;
    const Json* bits = nullptr;
    const Json* keyBytes = nullptr;
    std::string type;
    for (const auto& [field, item] : entry.items()) {
        if (field == "bits") bits = &item;
        else if (field == "keyBytes") keyBytes = &item;
        else if (field == "int" || field == "float" || field == "string" || field == "bytes") {
            if (typed) return false;
            typed = &item;
            type = field;
        } else {
            return false;
        }
    }
    if (!typed || (bits && type != "float")) return false;

    key = name;
    if (keyBytes && (!keyBytes->is_string() || !fromHex(keyBytes->get_ref<const std::string&>(), key))) return false;

    if (type == "int") {
        std::int32_t i = 0;
        if (!readInt(*typed, i)) return false;
        value = i;
    } else if (type == "float") {
        float f = 0.0f;
        if (!readFloat(*typed, bits, f)) return false;
        value = f;
    } else if (type == "string") {
        if (!typed->is_string()) return false;
        value = typed->get<std::string>();
    } else {
        std::string raw;
        if (!typed->is_string() || !fromHex(typed->get_ref<const std::string&>(), raw)) return false;
        value = std::move(raw);
    }
    return true;
}

PrefsFormat::ParseResult refuse(std::string reason) {
    PrefsFormat::ParseResult result;
    result.reason = std::move(reason);
    return result;
}

PrefsFormat::ParseResult readDocument(std::string_view bytes) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return refuse("the file is empty");

    Json doc;
    try {
        doc = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        return refuse("it is not valid JSON (broken at byte " + std::to_string(e.byte) + ")");
    }

    if (!doc.is_object()) return refuse("it is not a preference file (no format number)");
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) return refuse("it is not a preference file (no format number)");
    if (format->is_number_unsigned() ? format->get<std::uint64_t>() > static_cast<std::uint64_t>(PrefsFormat::kVersion)
                                     : format->get<std::int64_t>() > PrefsFormat::kVersion)
        return refuse("it was written by a newer version of the game (format " + format->dump() + ")");
    if (format->get<std::int64_t>() < 1) return refuse("it has an unknown format number (" + format->dump() + ")");

    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return refuse("it has no \"values\" object");

    PrefsFormat::ParseResult result;
    for (const auto& [name, entry] : values->items()) {
        std::string key;
        PreferenceStore::Value value;
        if (!readEntry(name, entry, key, value))
            return refuse("the value of " + printable(name) + " has the wrong type");
        result.values.insert_or_assign(std::move(key), std::move(value));
    }
    result.ok = true;
    return result;
}

}  // namespace

std::string PrefsFormat::write(const Values& values) {
    std::string out = "{\n  \"format\": " + std::to_string(kVersion) + ",\n  \"values\": {";
    out.reserve(64 + values.size() * 48);
    std::set<std::string> placeholders;
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        std::string name;
        if (quoted(key, name)) {
            out.append(name).append(": {");
        } else {
            // Object names must be text: a readable stand-in that no real key uses.
            const std::string hex = toHex(key);
            std::string stand = "keyBytes:" + hex;
            while (values.count(stand) || placeholders.count(stand)) stand += "+";
            placeholders.insert(stand);
            out += "\"" + stand + "\": {\"keyBytes\": \"" + hex + "\", ";
        }
        appendEntry(out, value);
        out += '}';
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

PrefsFormat::ParseResult PrefsFormat::read(std::string_view bytes) {
    try {
        return readDocument(bytes);
    } catch (const std::exception& e) {
        // the checks above leave nothing to throw; this only guards against running out of memory
        return refuse(std::string("it could not be read (") + e.what() + ")");
    }
}

}  // namespace engine
