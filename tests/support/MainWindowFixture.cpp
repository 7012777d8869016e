/*
 * Runs the program in-process for window tests. Data files and the com1 link are put into the
 * temporary home first; start() then builds the program on that folder, and tests drive its form
 * with clicks and device bytes.
 */
#include "support/MainWindowFixture.h"

#include "controls/TBitBtn.h"
#include "controls/TEdit.h"
#include "support/IsolatedSetup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

MainWindowFixture::MainWindowFixture() = default;

MainWindowFixture::~MainWindowFixture()
{
    // Harmless after an earlier stop(), as resetting an empty pointer does nothing.
    stop();
}

void MainWindowFixture::writeDataFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(dataFolder());
    QFile file(QDir(dataFolder()).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file %s", qPrintable(name));
}

QByteArray MainWindowFixture::readDataFile(const QString &name) const
{
    QFile file(QDir(dataFolder()).filePath(name));
    // The marker tells a missing file from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

PseudoTerminal &MainWindowFixture::linkCom1ToDevice()
{
    m_device = std::make_unique<PseudoTerminal>();
    QDir().mkpath(dataFolder());
    const QString link = QDir(dataFolder()).filePath(QStringLiteral("com1"));
    // QFile::link does not replace an existing name, so an earlier link must go first.
    QFile::remove(link);
    QFile::link(m_device->slavePath(), link);
    return *m_device;
}

TForm1 &MainWindowFixture::start()
{
    m_program = std::make_unique<Program>(isolatedSetup(m_home.path()));
    m_program->Form1->show();
    return *m_program->Form1;
}

void MainWindowFixture::stop()
{
    m_program.reset();
}

void MainWindowFixture::clickMode()
{
    QTest::mouseClick(form().BitBtn1, Qt::LeftButton);
}

bool MainWindowFixture::sendUntilCount(const QByteArray &bytes, const QString &count)
{
    // Needs linkCom1ToDevice() and start() to have run.
    m_device->write(bytes);
    // qWaitFor keeps processing events, so the program can react while the test waits, for at most
    // 5000 ms.
    return QTest::qWaitFor([&] { return form().Edit2->Text() == count; }, 5000);
}

QString textOf(TForm1 &form, const char *objectName)
{
    if (auto *edit = form.findChild<QLineEdit *>(QLatin1String(objectName)))
        return edit->text();
    if (auto *button = form.findChild<QPushButton *>(QLatin1String(objectName)))
        return button->text();
    return QStringLiteral("<no control %1>").arg(QLatin1String(objectName));
}
