#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace dravo {

// The destinations file as the list dialog keeps it: read once when the dialog is made,
// written whole after every change. Names the file held but could not give at that read
// are never replaced by the dialog's empty list.
class DestinationNames
{
public:
    explicit DestinationNames(QString file) : m_file(std::move(file)) {}

    // The names of the file; when there is no file, an empty one is written and the list
    // is empty. Throws when the file cannot be read or made.
    QStringList loadOrCreate();
    // Before a change: the stored names, when the first read failed and the file can be
    // read now; nothing when there is nothing to recover. Throws while it still cannot be read.
    std::optional<QStringList> recoverUnreadNames();
    void save(const QStringList &names);

private:
    QString m_file;
    // The file existed but could not be read: its names must not be replaced by an empty list.
    bool m_storedNamesUnread = false;
};

} // namespace dravo
