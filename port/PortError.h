#pragma once

#include "textconv/Exception.h"

namespace dravo {

// A serial port that cannot be opened, switched, read or closed.
class PortError : public Exception
{
public:
    using Exception::Exception;
};

} // namespace dravo
