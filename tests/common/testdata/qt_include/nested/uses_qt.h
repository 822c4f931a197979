// Fixture: a core header that wrongly includes Qt (never compiled).
#pragma once

#include <QString>
#include <string>
