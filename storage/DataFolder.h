#pragma once

#include <QString>

namespace dravo {

// The one folder the program keeps its data in, and every path inside it. Nothing else
// puts these paths together, so a test or another machine moves them all by moving this.
class DataFolder
{
public:
    explicit DataFolder(QString path);

    // "kestrova" in the user's home folder (HOME, else the password database);
    // C:\kestrova on Windows.
    static DataFolder installed();

    const QString &path() const { return m_path; }

    // Creates the folder when nothing is there yet, one level only. A failure shows up
    // later, when a file inside it is read or written.
    void ensureExists() const;

    QString lastParamsFile() const;
    QString destinationsFile() const;
    QString journalFile() const;
    // Names the shared journal's server; without it the journal is this press's alone.
    QString journalSettingsFile() const;
    // The link "com1" or "com2" that leads a port name to another device (number 1 or 2).
    QString portLink(int portNumber) const;
    // Windows: which device each port name opens.
    QString portMappingFile() const;
    // The program's settings beyond the last parameters.
    QString programSettingsFile() const;
    // The status line's last messages, for "Помощь → Сообщения" after a restart.
    QString messagesFile() const;
    // Held by the program that works on this folder.
    QString programLockFile() const;
    // Left by a second start for the program that holds the lock: show your window.
    QString showRequestFile() const;

private:
    QString fileNamed(const QString &name) const;

    QString m_path;
};

} // namespace dravo
