// nebula_audit [--no-videos] DATA_DIR...: checks that each data folder's saved progress agrees
// with itself (scenes/menu/ProgressAudit). Prints one line per problem; exit status 0 when
// every folder is whole, 1 when one is not, 2 for a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "scenes/menu/ProgressAudit.h"

int main(int argc, char** argv) {
    nebula::ProgressAudit::Options options;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-videos") {
            options.noVideos = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: nebula_audit [--no-videos] DATA_DIR...\n"
                        "  --no-videos  no video was watched: coins received must match the levels and daily rewards\n");
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "nebula_audit: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.empty()) {
        std::fprintf(stderr, "usage: nebula_audit [--no-videos] DATA_DIR...\n");
        return 2;
    }
    int status = 0;
    for (const auto& folder : folders) {
        const auto problems = nebula::ProgressAudit::checkFolder(folder, options);
        for (const auto& p : problems) std::printf("%s: %s\n", folder.c_str(), p.c_str());
        if (!problems.empty()) status = 1;
    }
    return status;
}
