#pragma once

#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <QObject>
#include <QThread>

#include <chrono>

class JournalWriter;

// The run journal as the window uses it: records handed to it are written on the
// journal's own thread; its problems come back as messages for the status line.
class Journal : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds DefaultRetryAfter{30};

    Journal(QString file, JournalSettings settings, Clock clock,
            std::chrono::milliseconds retryAfter = DefaultRetryAfter);
    // Waits for what was handed over to be written, but not for the shared journal.
    ~Journal() override;

    const JournalSettings &settings() const { return m_settings; }
    const QString &file() const { return m_file; }

    void save(const RunRecord &record, const QList<CountSample> &newSamples);
    // Returns once everything handed over so far has been written or found failing.
    void waitUntilWritten();

signals:
    void problem(const QString &message);

private:
    QString m_file;
    JournalSettings m_settings;
    QThread *m_thread;
    JournalWriter *m_writer;
};
