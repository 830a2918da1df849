#pragma once

#include "i18n/I18n.h"
