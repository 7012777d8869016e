#pragma once

#include <QString>

namespace dravo {

// The text of the standard error box: the message, with a full stop added when its
// last character sorts after the full stop (letters and digits do, ")" and "." do not).
QString errorBoxText(const QString &message);

} // namespace dravo
