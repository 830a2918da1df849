#pragma once

#include "board/MTile.h"
#include "play/GameScene.h"
