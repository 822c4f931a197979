// Fixture: a header without Qt, beside one that includes it (never compiled).
#pragma once

#include <quadmath.h>

#include <queue>

#include "queue_helper.h"
