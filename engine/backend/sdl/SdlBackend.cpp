#include "engine/backend/sdl/SdlBackend.h"
