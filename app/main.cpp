/*
 * Turns the command line into options and runs the app with them; when parsing yields a code, the
 * process ends with it and the app never starts.
 */
#include <iostream>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    nebula::Options options;
    if (auto code = nebula::parseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
    return nebula::runApp(options);
}
