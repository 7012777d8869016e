#pragma once

#include <QtGlobal>

// The process's resident memory in kilobytes, as the kernel counts it.
qint64 residentKilobytes();
