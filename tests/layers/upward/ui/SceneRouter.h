#pragma once

#include "common/Utils.h"
