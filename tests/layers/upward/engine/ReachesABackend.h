#pragma once

#include "engine/backend/sdl/SdlView.h"
#include "engine/text/TextRasterizer.h"
