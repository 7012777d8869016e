#pragma once

namespace dravo {

// From now on, an exception no route takes is shown in the standard error box: error icon,
// OK, the application's title as caption.
void installErrorBox();

} // namespace dravo
