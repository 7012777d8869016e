/*
 * Runs the whole program inside a test, with a home folder of its own and a pseudo-terminal in
 * place of the counting device. A test first prepares data files and port links, then calls
 * start(), and after that reaches the controls through the main window by their object names. The
 * named accessors at the end keep those object names in one place, so tests speak of fields and
 * buttons by their purpose. stop() ends the program but leaves the home, so another start() finds
 * what the last run saved.
 */
#include "testkit/ProgramHarness.h"

#include "controls/CheckMenuItem.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "operator/StatusLine.h"
#include "run/RunModel.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace dravo {

ProgramHarness::ProgramHarness() : ProgramHarness(QString()) {}

// An empty home means the temporary one; a given folder lets several harnesses work on the same
// data. Members are built in the order the class declares them, so m_temporaryHome must stand
// before m_home, and m_home before m_dataFolder.
ProgramHarness::ProgramHarness(const QString &home)
    : m_home(home.isEmpty() ? m_temporaryHome.path() : home),
      m_dataFolder(QDir(m_home).filePath(QStringLiteral("kestrova")))
{
}

ProgramHarness::~ProgramHarness()
{
    // The program is finished here, while the device and the folders it uses still exist.
    stop();
}

MainWindowSetup ProgramHarness::setup() const
{
    PortDevices ports;
    ports.com1Link = m_dataFolder.portLink(1);
    ports.com2Link = m_dataFolder.portLink(2);
    ports.mappingFile = m_dataFolder.portMappingFile();
    // The default devices are names inside the home that nothing here creates, so the setup names
    // no real serial port of the machine.
    ports.com1Default = QDir(m_home).filePath(QStringLiteral("no-ttyS0"));
    ports.com2Default = QDir(m_home).filePath(QStringLiteral("no-ttyS1"));
    return {m_dataFolder, ports};
}

void ProgramHarness::writeDataFile(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(m_dataFolder.path());
    QFile file(QDir(m_dataFolder.path()).filePath(name));
    // WriteOnly empties an existing file first, so the bytes replace its content. A short write
    // counts as a failure too, since a test would otherwise start from half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the data file " + name.toStdString());
}

QByteArray ProgramHarness::readDataFile(const QString &name) const
{
    QFile file(QDir(m_dataFolder.path()).filePath(name));
    // A missing file gives a marker, so that a test can tell it from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void ProgramHarness::linkPort(int portNumber, const QString &devicePath)
{
    QDir().mkpath(m_dataFolder.path());
    const QString link = m_dataFolder.portLink(portNumber);
    // QFile::link() does not replace an existing name, so the old link goes first. The result is
    // not looked at, since on first use there is nothing to remove.
    QFile::remove(link);
    if (!QFile::link(devicePath, link))
        throw std::runtime_error("cannot link " + link.toStdString());
}

PseudoTerminal &ProgramHarness::linkCom1ToDevice()
{
    // A second call destroys the former device, and a reference returned earlier is then no longer
    // valid.
    m_device = std::make_unique<PseudoTerminal>();
#ifndef Q_OS_WIN
    // On Windows COM1 is the system's own name, which the Wine test run points at the device.
    linkPort(1, m_device->slavePath());
#endif
    return *m_device;
}

MainWindow &ProgramHarness::start()
{
    return start(setup());
}

MainWindow &ProgramHarness::start(const MainWindowSetup &setup)
{
    m_program = std::make_unique<Program>(setup);
    m_program->show();
    // As the program's first turn of its event loop does.
    m_program->mainWindow().createDialogs();
    return m_program->mainWindow();
}

// Does nothing when no program is running, so a test may call it before the destructor does.
// finish() has to come before the program is destroyed.
void ProgramHarness::stop()
{
    if (!m_program)
        return;
    m_program->finish();
    m_program.reset();
}

template <typename T>
T &ProgramHarness::find(const char *objectName)
{
    // Tells a mistake in the order of a test's calls (logic_error) from a control that does not
    // exist (runtime_error).
    if (!m_program)
        throw std::logic_error("the program has not been started");
    // The search goes through the whole tree below the main window and checks the type as well as
    // the name. A dialog is found only once it has been created, which is why start() calls
    // createDialogs().
    T *found = window().findChild<T *>(QLatin1String(objectName));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + objectName);
    return *found;
}

TextField &ProgramHarness::field(const char *objectName)
{
    // The search is for the QLineEdit, from which TextField::of() gives the program's own field; a
    // line edit without one is an error here.
    TextField *field = TextField::of(&find<QLineEdit>(objectName));
    if (!field)
        throw std::runtime_error(std::string("no program field named ") + objectName);
    return *field;
}

Selector &ProgramHarness::selector(const char *objectName) { return find<Selector>(objectName); }
QPushButton &ProgramHarness::button(const char *objectName) { return find<QPushButton>(objectName); }
CheckMenuItem &ProgramHarness::checkItem(const char *objectName) { return find<CheckMenuItem>(objectName); }
QAction &ProgramHarness::menuItem(const char *objectName) { return find<QAction>(objectName); }
QWidget &ProgramHarness::widget(const char *objectName) { return find<QWidget>(objectName); }
QDialog &ProgramHarness::dialog(const char *objectName) { return find<QDialog>(objectName); }
CounterChannel &ProgramHarness::port() { return find<CounterChannel>("BComPort1"); }
StatusLine &ProgramHarness::statusLine() { return find<StatusLine>("StatusLine"); }

// Unlike find(), a missing control does not throw: the marker with its name comes back, and a
// comparison in the test then fails showing which one was meant. Line edits are tried before
// buttons.
QString ProgramHarness::text(const char *objectName)
{
    if (auto *edit = window().findChild<QLineEdit *>(QLatin1String(objectName)))
        return edit->text();
    if (auto *button = window().findChild<QPushButton *>(QLatin1String(objectName)))
        return button->text();
    return QStringLiteral("<no control %1>").arg(QLatin1String(objectName));
}

RunModel &ProgramHarness::runModel() { return window().runModel(); }
TextField &ProgramHarness::runField() { return field("Edit1"); }
TextField &ProgramHarness::countField() { return field("Edit2"); }
TextField &ProgramHarness::countedBundlesField() { return field("Edit6"); }
TextField &ProgramHarness::bundlesField() { return field("Edit4"); }
TextField &ProgramHarness::remainderField() { return field("Edit5"); }
TextField &ProgramHarness::remainingField() { return field("Edit10"); }
TextField &ProgramHarness::linearMetresField() { return field("Edit3"); }
TextField &ProgramHarness::squareMetresField() { return field("Edit7"); }
Selector &ProgramHarness::bundleSizeSelector() { return selector("ComboBox1"); }
Selector &ProgramHarness::formatSelector() { return selector("ComboBox2"); }

Selector &ProgramHarness::destinationSelector(int row)
{
    // ComboBox1 and ComboBox2 are the bundle size and the format, so row 1 is ComboBox3 and row 10
    // is ComboBox12. The temporary name lives until the call has returned, which is long enough
    // for the search.
    return selector(("ComboBox" + QByteArray::number(row + 2)).constData());
}

// Row 1 is Edit8, row 2 is Edit11 and row 10 is Edit19. The plain sum would give Edit10 for row 1,
// which is the remaining field.
TextField &ProgramHarness::quantityField(int row)
{
    // Row 1's field came first in the layout; rows 2 to 10 were added as a run.
    return field(("Edit" + QByteArray::number(row == 1 ? 8 : row + 9)).constData());
}

TextField &ProgramHarness::totalField() { return field("Edit20"); }
TextField &ProgramHarness::differenceField() { return field("Edit9"); }
QWidget &ProgramHarness::destinationsPanel() { return widget("Panel3"); }
QPushButton &ProgramHarness::modeButton() { return button("BitBtn1"); }
QPushButton &ProgramHarness::zeroButton() { return button("BitBtn3"); }
QPushButton &ProgramHarness::exitButton() { return button("BitBtn2"); }
QPushButton &ProgramHarness::listButton() { return button("BitBtn5"); }
QPushButton &ProgramHarness::rowsResetButton() { return button("BitBtn6"); }
CheckMenuItem &ProgramHarness::com1Item() { return checkItem("com1port"); }
CheckMenuItem &ProgramHarness::com2Item() { return checkItem("COM2port"); }
CheckMenuItem &ProgramHarness::keepLastRunItem() { return checkItem("CheckBox1"); }
QAction &ProgramHarness::exitItem() { return menuItem("Exitmenu"); }
QAction &ProgramHarness::journalItem() { return menuItem("Journalmenu"); }
QAction &ProgramHarness::helpItem() { return menuItem("Helptopic"); }
QAction &ProgramHarness::aboutItem() { return menuItem("about"); }
QDialog &ProgramHarness::aboutBox() { return dialog("Form2"); }
QDialog &ProgramHarness::destinationsDialog() { return dialog("Form3"); }

void ProgramHarness::clickMode()
{
    QTest::mouseClick(&modeButton(), Qt::LeftButton);
}

// Needs linkCom1ToDevice() to have been called, as it writes to that device. The wait keeps the
// event loop turning, so the program can read the bytes and the device can send what is still
// queued; false means that 5 seconds passed. The count is compared as displayed text and should
// differ from the one already shown, or the wait ends at once.
bool ProgramHarness::sendUntilCount(const QByteArray &bytes, const QString &count)
{
    m_device->write(bytes);
    return QTest::qWaitFor([&] { return countField().text() == count; }, 5000);
}

} // namespace dravo
