#include "business/StartRules.h"
