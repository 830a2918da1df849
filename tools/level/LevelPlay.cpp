#include "LevelTool.h"

#include <ostream>

int LevelTool::play(const Options&) {
    err_ << "lumarix-level: play is not built yet\n";
    return 1;
}
