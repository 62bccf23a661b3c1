#pragma once
// Where the consent screen's links go and whose pages they are: a setting of the run, our
// own pages unless the command line names others (--privacy-url, --terms-url, --publisher).
// The consent scene reads it from the runtime when it is built.
#include <string>

#include "services/Publisher.h"

namespace engine {
class Runtime;
}

namespace nebula {

struct ConsentSettings {
    // Our own pages; the publisher's privacy page replaces both links for its account.
    static constexpr const char* kPrivacyPolicyLink = "https://nebula-drones.example/privacy";
    static constexpr const char* kTermConditionsLink = "https://nebula-drones.example/terms";
    static constexpr const char* kHarrowfenPrivacyLink = "https://harrowfen.example/privacy";

    Publisher account = Publisher::None;
    std::string privacyPolicyLink = kPrivacyPolicyLink;
    std::string termConditionsLink = kTermConditionsLink;
    std::string harrowfenPrivacyLink = kHarrowfenPrivacyLink;

    // The runtime's settings; the defaults above until some are installed.
    static const ConsentSettings& of(engine::Runtime& runtime);
    static void install(engine::Runtime& runtime, ConsentSettings settings);
};

}  // namespace nebula
