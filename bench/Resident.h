#pragma once

#include <QtGlobal>

namespace dravo {

// The process's resident memory in kilobytes, as the kernel counts it.
qint64 residentKilobytes();

} // namespace dravo
