#include "storage/ProgramLock.h"

#include <QFile>
#include <QFileInfo>

namespace dravo {

ProgramLock::ProgramLock(const DataFolder &folder) : m_folder(folder), m_lock(folder.programLockFile())
{
    // Held as long as the program runs, never stale by age; one whose program is gone is
    // still found stale by its process id and taken over.
    m_lock.setStaleLockTime(0);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { lookForShowRequest(); });
}

ProgramLock::~ProgramLock() = default;

bool ProgramLock::acquire()
{
    m_folder.ensureExists();
    if (!m_lock.tryLock(0) && m_lock.error() == QLockFile::LockFailedError)
        return false;
    QFile::remove(m_folder.showRequestFile());
    m_watcher.addPath(m_folder.path());
    return true;
}

void ProgramLock::askHolderToShow()
{
    QFile request(m_folder.showRequestFile());
    if (request.open(QIODevice::WriteOnly))
        request.close();
}

void ProgramLock::lookForShowRequest()
{
    if (!QFileInfo::exists(m_folder.showRequestFile()))
        return;
    QFile::remove(m_folder.showRequestFile());
    emit showRequested();
}

} // namespace dravo
