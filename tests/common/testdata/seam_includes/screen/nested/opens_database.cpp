#include "database/services_db.h"
