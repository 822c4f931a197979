#include "mid/mid.h"
#include "low/low.h"
