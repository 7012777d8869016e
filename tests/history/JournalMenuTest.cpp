// The history opened from the main window's menu, on the program's own journal.
#include "history/HistoryFixture.h"
#include "history/JournalWindow.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

TEST(JournalMenu, OpensTheHistoryBesideTheCountingWindowWithTheProgramsJournal)
{
    ProgramHarness app;
    QDir().mkpath(app.dataFolder().path());
    // Within the week the window opens on, whatever today is.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-2 * 3600);
    saveRuns(app.dataFolder().journalFile(),
             {finishedRun("a", started, 50, "10000", "10010", "3873,59", "3253,82", {"ЦЕНТР"}),
              finishedRun("b", started.addSecs(3600), 20, "3000", "2990", "1158,21", "972,90")});
    app.start();

    app.menuItem("Journalmenu").trigger();
    auto *history = app.window().findChild<QWidget *>(QStringLiteral("JournalWindow"));
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    EXPECT_TRUE(history->isWindow());
    EXPECT_EQ(history->windowModality(), Qt::NonModal);
    EXPECT_EQ(history->windowTitle(), "Журнал тиражей");

    // Read on a thread of its own; the window says so until the answer comes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !qobject_cast<JournalWindow *>(history)->isReading(); }, 10000));
    const QList<QStringList> rows = shownTable(*history->findChild<QTableView *>(QStringLiteral("runsTable")));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][3], "10000");
    EXPECT_EQ(rows[2][3], "3000");
    EXPECT_EQ(app.errorBoxes(), QStringList());

    // The same window again, not a second one.
    app.menuItem("Journalmenu").trigger();
    EXPECT_EQ(app.window().findChildren<QWidget *>(QStringLiteral("JournalWindow")).size(), 1);

    // Escape closes it, from whichever of its controls has the focus.
    QTest::keyClick(history->findChild<QTableView *>(QStringLiteral("runsTable")), Qt::Key_Escape);
    EXPECT_FALSE(history->isVisible());
    EXPECT_TRUE(app.window().isVisible());
}

// Qt's own dialogs speak the program's language, and the history's file dialog opens in the
// user's documents, made when missing, never in the folder the program was started from.
TEST(JournalMenu, TheSaveDialogSpeaksRussianAndOpensInTheDocumentsFolder)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    ProgramHarness app;
    app.start();
    app.journalItem().trigger();
    auto *history = app.window().findChild<JournalWindow *>(QStringLiteral("JournalWindow"));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history->isReading(); }, 10000));

    QString folder;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([&] { return QApplication::activeModalWidget() != nullptr; }, 5000))
            return;
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        folder = dialog->directory().absolutePath();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            buttons << button->text();
        dialog->reject();
    });
    QTest::mouseClick(history->findChild<QPushButton *>(QStringLiteral("csvButton")), Qt::LeftButton);

    EXPECT_EQ(folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join(u'|').toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel")));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
}

// "Печать…" on a computer without a printer says so in a box, instead of a dialog that
// opens on nothing (or, on Windows, of nothing at all).
TEST(JournalMenu, PrintingWithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    ProgramHarness app;
    QDir().mkpath(app.dataFolder().path());
    saveRuns(app.dataFolder().journalFile(),
             {finishedRun("a", QDateTime::currentDateTime().addSecs(-3600), 50, "10000", "10010", "3873,59", "3253,82")});
    app.start();
    app.menuItem("Journalmenu").trigger();
    auto *history = app.window().findChild<QWidget *>(QStringLiteral("JournalWindow"));
    ASSERT_NE(history, nullptr);
    auto *print = history->findChild<QPushButton *>(QStringLiteral("printButton"));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return print->isEnabled(); }, 10000));
    print->click();
    ASSERT_EQ(app.errorBoxes().size(), 1);
    EXPECT_TRUE(app.errorBoxes().first().startsWith(QStringLiteral("Отчет не напечатан: в системе не установлен ни один принтер")))
        << app.errorBoxes().first().toStdString();
}

} // namespace dravo
