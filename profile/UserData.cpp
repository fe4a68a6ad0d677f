#include "profile/UserData.h"
