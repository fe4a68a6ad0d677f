#include "engine/core/Assets.h"
