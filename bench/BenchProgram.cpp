/*
 * Runs the whole program on a home folder of its own for measuring, collects its error messages in
 * a list, and reads the process's memory use from the kernel.
 */
#include "bench/BenchProgram.h"

#include "controls/ErrorReport.h"
#include "counting/Modes.h"
#include "support/IsolatedSetup.h"

#include <QDir>
#include <QFile>

BenchProgram::BenchProgram()
{
    setDefaultExceptionHandler([this](const QString &message) { m_errorBoxes << message; });
}

BenchProgram::~BenchProgram()
{
    // The program goes first, so messages from its shutdown still reach the handler, which uses
    // this object and is removed next.
    m_program.reset();
    setDefaultExceptionHandler({});
}

QString BenchProgram::dataFolder() const
{
    return m_home.filePath(QStringLiteral("kestrova"));
}

void BenchProgram::linkCom1(const QString &devicePath)
{
    QDir().mkpath(dataFolder());
    const QString link = QDir(dataFolder()).filePath(QStringLiteral("com1"));
    // QFile::link does not replace an existing file, so an earlier link has to go first.
    QFile::remove(link);
    if (!QFile::link(devicePath, link))
        qFatal("cannot link %s to %s", qPrintable(link), qPrintable(devicePath));
}

TForm1 &BenchProgram::start()
{
    m_program = std::make_unique<Program>(isolatedSetup(m_home.path()));
    m_program->Form1->show();
    return *m_program->Form1;
}

void BenchProgram::pressMode()
{
    runHandler([this] { form().modes().BitBtn1Click(); });
}

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // The kernel's files have no size, so they are read whole rather than line by line.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS: 51200 kB" gives 51200: the label is six characters long, and the unit falls away
        // at the space.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
