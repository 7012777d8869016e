#pragma once

#include "storage/Clock.h"
#include "storage/DataFolder.h"
#include "storage/KeptMessages.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace dravo {

class StatusLine;

// Keeps the status line's last messages in the data folder across the program's starts:
// puts the earlier ones back when made, and writes the list a moment after it changes (a
// device repeating an error ten times a second is one write) and at the close.
// A failure to write is said on the line once, until a write succeeds again.
class MessagesKeeper : public QObject
{
public:
    static constexpr std::chrono::seconds WriteAfter{1};

    MessagesKeeper(StatusLine &line, DataFolder folder, const Clock &clock);

    void writeNow();

private:
    StatusLine &m_line;
    DataFolder m_folder;
    KeptMessagesFile m_file;
    QTimer m_soon;
    bool m_failureTold = false;
};

} // namespace dravo
