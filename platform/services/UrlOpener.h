#pragma once
// Opens web links in the device's browser. Only http and https addresses with a host go out;
// anything else is refused with one error line naming its scheme. The default, for headless
// runs, logs the address it would open; a backend with a browser installs its own.
#include <memory>
#include <string>

namespace engine {

class Runtime;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // The runtime's opener; the logging default is made and registered on first use.
    static UrlOpener& of(Runtime& runtime);
    // Replaces the runtime's opener (registered under this base type, so `of` finds it).
    static UrlOpener& install(Runtime& runtime, std::shared_ptr<UrlOpener> opener);

    // Checks the address, then hands it on; false when it was refused or could not be opened.
    bool open(const std::string& url);

    // Empty when `url` is an http or https address with a host (the scheme in any case);
    // otherwise why it is not, naming the scheme.
    static std::string refusal(const std::string& url);

protected:
    // Opens a checked address; false (with its own error line) when that failed.
    virtual bool launch(const std::string& url);
};

}  // namespace engine
