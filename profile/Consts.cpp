#include "profile/Consts.h"
