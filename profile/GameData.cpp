#include "profile/GameData.h"
