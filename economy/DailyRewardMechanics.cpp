#include "economy/DailyRewardMechanics.h"
