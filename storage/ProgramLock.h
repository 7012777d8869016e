#pragma once

#include "storage/DataFolder.h"

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>

namespace dravo {

// One program per data folder: two would stack their windows exactly and each rewrite the
// last parameters at its close. The program that holds the lock file works on the folder;
// a second start finds it held, asks the holder to show its window, and ends. A lock left
// by a program that crashed is taken over.
class ProgramLock : public QObject
{
    Q_OBJECT
public:
    explicit ProgramLock(const DataFolder &folder);
    ~ProgramLock() override;

    // False when another running program holds the folder. A folder where no lock can be
    // made at all (read-only, say) does not stop the program.
    bool acquire();
    // Asks the program holding the folder to show its window.
    void askHolderToShow();

signals:
    // A second start asked to see this program's window.
    void showRequested();

private:
    void lookForShowRequest();

    DataFolder m_folder;
    QLockFile m_lock;
    QFileSystemWatcher m_watcher;
};

} // namespace dravo
