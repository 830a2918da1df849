/*
 * Makes play report the lack of an engine and fail.
 */
#include "LevelTool.h"

#include <ostream>

int LevelTool::play(const Options&) {
    err_ << "lumarix-level: play needs the engine, which this build lacks\n";
    return 1;
}
