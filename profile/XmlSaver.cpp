#include "profile/XmlSaver.h"
