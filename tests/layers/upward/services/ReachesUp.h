#pragma once

#include "engine/Node.h"
#include "ui/SceneRouter.h"
