#include "profile/GZipHelper.h"
