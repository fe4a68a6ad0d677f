#include "profile/PlayerSettings.h"
