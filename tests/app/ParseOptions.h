#pragma once
// Runs the command-line parser on a list of arguments and keeps what it printed.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace optionstest {

struct Parsed {
    std::optional<int> code;
    nebula::Options options;
    std::string out, err;
};

inline Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "nebula");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    p.code = nebula::parseOptions(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

}  // namespace optionstest
