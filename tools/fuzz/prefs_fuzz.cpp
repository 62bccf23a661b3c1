// libFuzzer target for the prefs.json reader: it must never crash, and whatever it accepts
// must write back to a file that reads to exactly the same values.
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
        if (first.reason.empty()) std::abort();  // a refusal must say why
        return 0;
    }
    const auto text = engine::PrefsFormat::write(first.values);
    const auto second = engine::PrefsFormat::read(text);
    if (!second.ok || second.values.size() != first.values.size()) std::abort();
    for (auto a = first.values.begin(), b = second.values.begin(); a != first.values.end(); ++a, ++b)
        if (a->first != b->first || !sameValue(a->second, b->second)) std::abort();
    if (engine::PrefsFormat::write(second.values) != text) std::abort();
    return 0;
}
