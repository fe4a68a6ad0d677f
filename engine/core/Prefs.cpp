#include "engine/core/Prefs.h"
