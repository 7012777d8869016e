/*
 * Loads and writes the names file, remembering in a flag whether the load got through. save()
 * overwrites the file without looking at that flag, so recoverUnreadNames() has to come before it.
 */
#include "destinations/DestinationNames.h"

#include "storage/TextFile.h"

#include <QFileInfo>

namespace dravo {

QStringList DestinationNames::loadOrCreate()
{
    if (!QFileInfo::exists(m_file)) {
        writeLines(m_file, {});
        return {};
    }
    // Raised before the read, so that an exception from readLines() leaves it set.
    m_storedNamesUnread = true;
    QStringList names = readLines(m_file);
    m_storedNamesUnread = false;
    return names;
}

std::optional<QStringList> DestinationNames::recoverUnreadNames()
{
    if (!m_storedNamesUnread)
        return std::nullopt;
    // Once the file is gone there are no stored names left to protect.
    std::optional<QStringList> names;
    if (QFileInfo::exists(m_file))
        names = readLines(m_file);
    m_storedNamesUnread = false;
    return names;
}

void DestinationNames::save(const QStringList &names)
{
    writeLines(m_file, names);
}

} // namespace dravo
