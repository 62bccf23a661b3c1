// libFuzzer target for the prefs.json reader: it must never crash, a refusal or a dropped
// value must say why, nothing over the string limit gets through, and whatever it keeps must
// write back to a file that reads cleanly to exactly the same values.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/prefs/PrefsFormat.h"

namespace {

bool sameValue(const engine::PreferenceStore::Value& a, const engine::PreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto first = engine::PrefsFormat::read(bytes);
    if (!first.ok) {
        // a refusal says why and keeps nothing
        if (first.reason.empty() || !first.values.empty() || !first.dropped.empty()) std::abort();
        return 0;
    }
    for (const auto& dropped : first.dropped)
        if (dropped.reason.empty()) std::abort();
    constexpr std::size_t kLimit = engine::PreferenceStore::kMaxStringBytes;
    for (const auto& [key, value] : first.values) {
        const auto* text = std::get_if<std::string>(&value);
        if (key.size() > kLimit || (text && text->size() > kLimit)) std::abort();
    }
    const auto text = engine::PrefsFormat::write(first.values);
    const auto second = engine::PrefsFormat::read(text);
    if (!second.ok || !second.dropped.empty() || second.values.size() != first.values.size()) std::abort();
    for (auto a = first.values.begin(), b = second.values.begin(); a != first.values.end(); ++a, ++b)
        if (a->first != b->first || !sameValue(a->second, b->second)) std::abort();
    if (engine::PrefsFormat::write(second.values) != text) std::abort();
    return 0;
}
