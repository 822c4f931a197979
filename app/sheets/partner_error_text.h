#pragma once

#include <QString>

namespace zw::sheets {

// Said beside the hash when the transaction went out but the partner could
// not be called back.
QString partnerCallbackWarning();

}  // namespace zw::sheets
