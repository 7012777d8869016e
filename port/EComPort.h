#pragma once

#include "textconv/Exception.h"

// A serial port that cannot be opened, switched, read or closed.
class EComPort : public Exception
{
public:
    using Exception::Exception;
};
