#include "core/SerializableDictionary.h"
