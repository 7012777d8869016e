#pragma once

#include <QObject>
#include <QString>

namespace dravo {

// Checks the press's whole journal file once it is open, on a thread and a read-only
// connection of its own, so that nothing the window asks of the journal waits for it: on a
// journal of years it reads hundreds of megabytes. Damage found is told on the status line
// and remembered; the file is not moved aside under a session that may be running, but at the
// next start, before anything is written to it (JournalDatabase::openForWriting()).
class JournalCheck : public QObject
{
    Q_OBJECT
public:
    explicit JournalCheck(QString file);

public slots:
    void check();

signals:
    void problem(const QString &message);

private:
    QString m_file;
};

} // namespace dravo
