/*
 * Lets a link through to launch() only after a check of its text. open() asks refusal() for a
 * reason, logs it and stops if there is one, and otherwise passes the string on unchanged. A
 * backend overrides launch() alone, so the check still runs ahead of it.
 */
#include "platform/services/UrlOpener.h"

#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

namespace {

std::string lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so the char is made unsigned
    // first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool schemeChar(char c, bool first) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || (!first && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
}

}  // namespace

UrlOpener& UrlOpener::of(Runtime& runtime) {
    if (auto* existing = runtime.service<UrlOpener>()) return *existing;
    return runtime.setService<UrlOpener>(std::make_shared<UrlOpener>());
}

UrlOpener& UrlOpener::install(Runtime& runtime, std::shared_ptr<UrlOpener> opener) {
    // Null puts the logging default back.
    if (!opener) opener = std::make_shared<UrlOpener>();
    return runtime.setService<UrlOpener>(std::move(opener));
}

std::string UrlOpener::refusal(const std::string& url) {
    std::size_t colon = 0;
    while (colon < url.size() && schemeChar(url[colon], colon == 0)) ++colon;
    if (colon == 0 || colon >= url.size() || url[colon] != ':')
        return "Refusing to open a link without a scheme; only http and https links open.";
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return "Refusing to open a link with the scheme \"" + scheme + "\"; only http and https links open.";
    // The browser gets the address as it stands: no spaces or control characters in it.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return "Refusing to open a " + scheme + " link with a space or control character in it.";
    const std::size_t start = colon + 1;
    // For "http:" start equals the length, which compare() accepts: it sees an empty piece and the
    // link is refused.
    if (url.compare(start, 2, "//") != 0) return "Refusing to open a " + scheme + " link without a host.";
    std::size_t end = url.find_first_of("/?#", start + 2);
    if (end == std::string::npos) end = url.size();
    std::string host = url.substr(start + 2, end - start - 2);
    if (const auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (const auto port = host.rfind(':'); port != std::string::npos && host.find(']') == std::string::npos)
        host.erase(port);
    if (host.empty()) return "Refusing to open a " + scheme + " link without a host.";
    return "";
}

bool UrlOpener::open(const std::string& url) {
    if (const std::string why = refusal(url); !why.empty()) {
        logError(why);
        return false;
    }
    return launch(url);
}

bool UrlOpener::launch(const std::string& url) {
    logInfo("Would open " + url);
    return true;
}

}  // namespace engine
