#include "core/QAction.h"

// QAction is all inline; this unit keeps the header compiled on its own.
