#include "core/EventData.h"
