#pragma once

#include "utils/cloud_drive/drive_transport.h"

namespace zw::wallet::testing {

// The transport the Drive tests send through.
DriveTransport driveTestTransport();

}  // namespace zw::wallet::testing
