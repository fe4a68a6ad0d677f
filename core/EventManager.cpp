#include "core/EventManager.h"
