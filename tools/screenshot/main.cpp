// Renders every window of the program to PNG files, headless, for the README and reviews:
// the windows at a first start, the main window at the end of a counted job with the
// windows and dialogs opened beside it, and the history of a week's runs with a page of
// its shift report. With --english, the counted job and the history as the program shows
// them on an English system, with Latin names for the presses' own data.
#include "accounting/PackingList.h"
#include "app/Program.h"
#include "app/QtTranslations.h"
#include "board/BoardWindow.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "dispatch/BundleLabels.h"
#include "dispatch/PackingListDialog.h"
#include "history/JournalWindow.h"
#include "journal/JournalDatabase.h"
#include "operator/JobDialog.h"
#include "operator/PortDeviceDialog.h"
#include "sample-journal/SampleWeek.h"
#include "testkit/PseudoTerminal.h"
#include "textconv/Exception.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using namespace dravo;

namespace {

MainWindowSetup setupIn(const QTemporaryDir &home)
{
    const DataFolder dataFolder(home.filePath(QStringLiteral("kestrova")));
    PortDevices ports;
    ports.com1Link = dataFolder.portLink(1);
    ports.com2Link = dataFolder.portLink(2);
    return {dataFolder, ports};
}

bool save(QWidget &window, const QString &folder, const char *file)
{
    window.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(file));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    window.hide();
    return true;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

template <typename T>
T &control(QWidget &window, const char *name)
{
    return *window.findChild<T *>(QLatin1String(name));
}

TextField &field(QWidget &window, const char *name)
{
    return *TextField::of(window.findChild<QLineEdit *>(QLatin1String(name)));
}

// A run of 1000 shared out to three destinations of 300, counted to 995 on COM1. In
// English the main window alone, its destinations and job named in Latin.
bool saveCountedJob(const QString &folder, bool english)
{
    QTemporaryDir home;
    const MainWindowSetup setup = setupIn(home);
    QDir().mkpath(setup.dataFolder.path());
    writeFile(setup.dataFolder.lastParamsFile(), "-1\r\n1000\r\n1\r\n-1\r\n0\r\n1\r\n");
    if (english) {
        writeFile(setup.dataFolder.destinationsFile(), "CENTRE\r\nNORTH\r\nSOUTH\r\n");
        writeFile(setup.dataFolder.programSettingsFile(), "[job]\nname=Evening News\norder=A-17\n");
    } else {
        writeFile(setup.dataFolder.destinationsFile(), "\xD6\xC5\xCD\xD2\xD0\r\n\xD1\xC5\xC2\xC5\xD0\r\n\xDE\xC3\r\n");
    }
    PseudoTerminal counter;
    QFile::link(counter.slavePath(), setup.dataFolder.portLink(1));

    Program program(setup);
    QWidget &window = program.mainWindow();
    const char *rows[][2] = {{"ComboBox3", "Edit8"}, {"ComboBox4", "Edit11"}, {"ComboBox5", "Edit12"}};
    for (int row = 0; row < 3; ++row) {
        auto &selector = control<Selector>(window, rows[row][0]);
        selector.choose(row);
        emit selector.chosen();
        field(window, rows[row][1]).write(QStringLiteral("300"));
    }
    program.show();
    control<QPushButton>(window, "BitBtn1").click();
    // One garbled message on the way, for the list of messages.
    counter.write("ME1538\rEX9z5\rEX995\r");
    const QDeadlineTimer deadline(5000);
    while (field(window, "Edit2").text() != QLatin1String("995") && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    control<QPushButton>(window, "BitBtn2").setFocus();
    bool saved = save(window, folder, english ? "main-window-en.png" : "main-window-counting.png");
    if (english) {
        program.finish();
        return saved;
    }

    control<QAction>(window, "BigFiguresmenu").trigger();
    auto &big = control<QWidget>(window, "BigFigures");
    big.resize(760, 460);
    saved = save(big, folder, "big-figures.png") && saved;
    control<QAction>(window, "Messagesmenu").trigger();
    saved = save(control<QWidget>(window, "MessagesDialog"), folder, "messages.png") && saved;
    JobDialog job(&window, {QStringLiteral("Вечерняя газета"), QStringLiteral("А-17")});
    saved = save(job, folder, "job-dialog.png") && saved;
    PortDeviceDialog devices(&window, setup.ports, [] {
        return QList<SerialDevice>{{QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
                                    QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"),
                                    QStringLiteral("A50285BI")}};
    });
    saved = save(devices, folder, "port-device-dialog.png") && saved;
    control<QAction>(window, "Helptopic").trigger();
    saved = save(control<QWidget>(window, "OperatorGuide"), folder, "operator-guide.png") && saved;
    program.finish();
    return saved;
}

// The picture's "now": a Friday morning, a week of runs behind it.
QDateTime pictureNow()
{
    return QDateTime(QDate(2026, 3, 13), QTime(9, 40));
}

// A page of the report as a picture, where poppler's pdftoppm is installed.
bool renderPage(const QString &pdf, int page, const QString &png)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        std::printf("pdftoppm (poppler-utils) not installed: %s not rendered\n", qPrintable(png));
        return true;
    }
    QString base = png;
    base.chop(4);
    QProcess render;
    render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                            QString::number(page), QStringLiteral("-l"), QString::number(page),
                            QStringLiteral("-singlefile"), pdf, base});
    if (!render.waitForFinished(60000) || render.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm failed: %s\n", render.readAllStandardError().constData());
        return false;
    }
    std::printf("%s\n", qPrintable(png));
    return true;
}

// The history opened from the menu on a week of runs, the latest one chosen, and the
// first page of its shift report. In English the history alone, its data named in Latin.
bool saveJournalWindow(const QString &folder, bool english)
{
    QTemporaryDir home;
    MainWindowSetup setup = setupIn(home);
    setup.clock = [] { return pictureNow(); };
    QDir().mkpath(setup.dataFolder.path());
    writeSampleWeek(setup.dataFolder.journalFile(), pictureNow(), english ? SampleNames::Latin : SampleNames::Russian);
    if (english)
        writeFile(setup.dataFolder.journalSettingsFile(),
                  "[stops]\nreasons=paper roll change, web break, breakdown, waiting, other\n");

    Program program(setup);
    program.show();
    control<QAction>(program.mainWindow(), "Journalmenu").trigger();
    auto &history = control<JournalWindow>(program.mainWindow(), "JournalWindow");
    history.resize(1500, 860);
    // The journal is read on a thread of its own: the picture waits for what it shows.
    const QDeadlineTimer deadline(10000);
    while (history.isReading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    bool saved = save(history, folder, english ? "journal-window-en.png" : "journal-window.png");
    if (english) {
        program.finish();
        return saved;
    }
    const QString pdf = QDir(folder).filePath(QStringLiteral("shift-report.pdf"));
    try {
        history.writeReport(pdf);
        std::printf("%s\n", qPrintable(pdf));
        saved = renderPage(pdf, 1, QDir(folder).filePath(QStringLiteral("shift-report.png"))) && saved;
        // The chart of the chosen job and the stops by reason follow on the second page.
        saved = renderPage(pdf, 2, QDir(folder).filePath(QStringLiteral("shift-report-stops.png"))) && saved;
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        saved = false;
    }
    // The latest job's packing list, as the history's button opens it, and a sheet of its labels.
    control<QPushButton>(history, "packingButton").click();
    auto &packing = control<PackingListDialog>(history, "PackingListDialog");
    packing.resize(640, 460);
    saved = save(packing, folder, "packing-list.png") && saved;
    packing.close();
    try {
        JournalDatabase journal(setup.dataFolder.journalFile());
        journal.openForReading();
        const QList<RunRecord> week = journal.runsStartedBetween(pictureNow().addDays(-7), pictureNow());
        const RunRecord latest = journal.record(week.last().id);
        const QList<BundleLabel> labels = bundleLabelsOf(packingListOf(latest, latest.countedCopies));
        const QString png = QDir(folder).filePath(QStringLiteral("bundle-labels.png"));
        saved = labelPageImage(labels, LabelLayout::A4TwoByFour, 60).save(png) && saved;
        std::printf("%s\n", qPrintable(png));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        saved = false;
    }
    program.finish();
    return saved;
}

// The board of five presses as a server might have them at a moment of a shift.
bool saveBoard(const QString &folder)
{
    const auto session = [](const char *press, SessionEnd end, const char *job, const char *run, const char *count,
                            const char *remaining, qint64 speed, qint64 silent, const char *destination,
                            const char *quantity) {
        RunRecord r;
        r.press = QString::fromUtf8(press);
        r.end = end;
        r.jobName = QString::fromUtf8(job);
        r.runText = QString::fromUtf8(run);
        r.countAtEnd = QString::fromUtf8(count);
        r.remaining = QString::fromUtf8(remaining);
        r.speedPerHour = speed;
        r.silentSeconds = silent;
        // Make-ready of about 2 % and a few minutes standing.
        r.countedCopies = QString::fromUtf8(count).toLongLong();
        r.wasteCopies = r.countedCopies / 50;
        r.stoppedSeconds = 120 + r.countedCopies % 600;
        r.rows[0] = {QStringLiteral("Город"), QStringLiteral("8000"), true};
        r.rows[1] = {QString::fromUtf8(destination), QString::fromUtf8(quantity), false};
        fillNumbersFromTexts(r);
        return r;
    };
    const QList<SharedJournal::PressNow> presses = {
        {session("Ротация 1", SessionEnd::Open, "Вечерний город", "42000", "23150", "18850", 38400, 0, "Область", "21000"), 3},
        {session("Ротация 2", SessionEnd::Open, "Спорт", "15000", "9800", "5200", 0, 52, "Север", "4000"), 2},
        {session("Ротация 3", SessionEnd::Operator, "Новости недели", "30000", "30000", "0", 0, 0, "Юг", "12000"), 640},
        {session("Ротация 4", SessionEnd::Open, "Реклама", "8000", "2100", "5900", 21000, 0, "Восток", "3000"), 47},
        {session("Ротация 5", SessionEnd::DeviceLost, "Программа ТВ", "20000", "11230", "8770", 0, 0, "Запад", "6000"), 95},
    };
    BoardWindow board(std::nullopt);
    board.resize(1180, 240);
    board.showPresses(presses);
    return save(board, folder, "board.png");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders every window of the program into PNG files."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Where the pictures go (default: screenshots)."));
    const QCommandLineOption english(QStringLiteral("english"),
                                     QStringLiteral("Only the counted job and the history, in English with Latin names: "
                                                    "main-window-en.png and journal-window-en.png."));
    parser.addOption(english);
    parser.process(application);
    if (parser.positionalArguments().size() > 1)
        parser.showHelp(2);
    const QString outputFolder =
        parser.positionalArguments().isEmpty() ? QStringLiteral("screenshots") : parser.positionalArguments().constFirst();
    QDir().mkpath(outputFolder);

    if (parser.isSet(english)) {
        const ProgramLanguage language(QLocale(QLocale::English, QLocale::UnitedStates));
        const bool counted = saveCountedJob(outputFolder, true);
        return saveJournalWindow(outputFolder, true) && counted ? 0 : 1;
    }
    {
        // A fresh data folder, so the pictures show a first start.
        QTemporaryDir home;
        Program program(setupIn(home));
        MainWindow &mainWindow = program.mainWindow();
        mainWindow.createDialogs();
        if (!save(mainWindow, outputFolder, "main-window.png")
            || !save(*mainWindow.findChild<QDialog *>(QStringLiteral("Form2")), outputFolder, "about-box.png")
            || !save(*mainWindow.findChild<QDialog *>(QStringLiteral("Form3")), outputFolder, "destinations-dialog.png"))
            return 1;
    }
    const bool counted = saveCountedJob(outputFolder, false);
    const bool board = saveBoard(outputFolder);
    return counted && board && saveJournalWindow(outputFolder, false) ? 0 : 1;
}
