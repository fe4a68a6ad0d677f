#include "core/QActionWorker.h"
