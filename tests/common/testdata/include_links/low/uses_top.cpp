#include "low/low.h"
#include "top/top.h"
