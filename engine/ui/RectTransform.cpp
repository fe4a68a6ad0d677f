#include "engine/ui/RectTransform.h"
