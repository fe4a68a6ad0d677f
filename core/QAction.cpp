#include "core/QAction.h"
