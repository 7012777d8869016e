#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace dravo {

// A message of the status line as kept: when it came last, its text, how many times in a row.
struct KeptMessage
{
    QDateTime at;
    QString message;
    int repeats = 1;

    bool operator==(const KeptMessage &) const = default;
};

// The status line's last messages in the data folder, so that "Помощь → Сообщения" still
// has them after a restart, when a technician asks for them. JSON in UTF-8, written whole
// through a file beside it that takes its place only once complete: a crash or a full disk
// mid-write leaves the earlier list.
class KeptMessagesFile
{
public:
    explicit KeptMessagesFile(QString path);

    // Oldest first. No file: none. A damaged one: a single message that says so, with the
    // time of reading, and the file is left as it is for the technician.
    QList<KeptMessage> read(const QDateTime &now) const;
    // Throws Exception with the reason when the file cannot be written.
    void write(const QList<KeptMessage> &messages) const;

private:
    QString m_path;
};

} // namespace dravo
