#pragma once
#include "database/services_records.h"
#include "services/keystore_service.h"
