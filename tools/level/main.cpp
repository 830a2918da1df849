/*
 * Passes the arguments after the program name to the tool and exits with its status.
 */
#include "LevelTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return LevelTool(std::cout, std::cerr).run(args);
}
