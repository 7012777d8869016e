#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "operator/PortDeviceDialog.h"
#include "port/PortMapping.h"
#include "port/SerialDevices.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"
#include "testkit/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

// A USB adapter keeps its name in the by-id folder when it is plugged in again, though the
// system may number its device anew: the port is led there, not to the numbered device.
TEST(PortDevices, AnAdaptersStableNameIsTheOneTheByIdFolderGivesIt)
{
    PseudoTerminal adapter;
    QTemporaryDir byId;
    const QString stable = QDir(byId.path()).filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    ASSERT_TRUE(QFile::link(adapter.slavePath(), stable));
    EXPECT_EQ(stableDeviceName(adapter.slavePath(), byId.path()), stable);
    PseudoTerminal other;
    EXPECT_EQ(stableDeviceName(other.slavePath(), byId.path()), other.slavePath()) << "no stable name: the device itself";
}

// The Windows build's mapping: a small UTF-8 file, read back as written; a damaged line is skipped.
TEST(PortDevices, TheMappingFileReadsBackWhatWasWritten)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ports.ini"));
    EXPECT_TRUE(readPortMapping(file).isEmpty()) << "no file maps nothing";
    ASSERT_TRUE(writePortMapping(file, {{QStringLiteral("COM1"), QStringLiteral("COM5")}}));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("COM1=COM5\r\n"));
    written.close();
    ASSERT_TRUE(written.open(QIODevice::Append));
    written.write("garbage without an equals sign\r\ncom2 = COM12\r\n");
    written.close();
    const QMap<QString, QString> expected{{QStringLiteral("COM1"), QStringLiteral("COM5")},
                                          {QStringLiteral("COM2"), QStringLiteral("COM12")}};
    EXPECT_EQ(readPortMapping(file), expected);
}

// Choosing a device for COM1 in the dialog leads the port there; the next count comes
// through it. The last parameters keep their six lines.
TEST(PortDevices, ADeviceChosenForCom1IsWhereCountingListens)
{
    ProgramHarness app;
    app.start();
    PseudoTerminal adapter;
    const QList<SerialDevice> present = {
        {QStringLiteral("/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"),
         QStringLiteral("USB-Serial Controller"), QStringLiteral("Prolific Technology Inc."), QString()},
        {adapter.slavePath(), QStringLiteral("FT232R USB UART"), QStringLiteral("FTDI"), QStringLiteral("A50285BI")},
    };
    PortDeviceDialog dialog(nullptr, app.setup().ports, [&] { return present; });
    dialog.show();
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("deviceList"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), adapter.slavePath());
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("A50285BI"));

    table->selectRow(1);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("assignCom1")), Qt::LeftButton);
    const QFileInfo link(app.dataFolder().portLink(1));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), QFileInfo(adapter.slavePath()).absoluteFilePath());
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("portDevices"))->text().contains(adapter.slavePath()));
    dialog.close();

    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    adapter.write("EX42\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.countField().text() == "42"; }, 5000));
    app.clickMode();
    app.stop();
    EXPECT_EQ(app.readDataFile(QStringLiteral("lastparams.ini")).count("\r\n"), 6);
}

// A link that cannot be written is said in the dialog, and the port keeps leading where it did.
TEST(PortDevices, ALinkThatCannotBeWrittenIsToldAndChangesNothing)
{
    ProgramHarness app;
    app.start();
    PseudoTerminal before;
    app.linkPort(2, before.slavePath());
    // A folder where the new link would go: nothing can be put in its place.
    ASSERT_TRUE(QDir().mkpath(app.dataFolder().portLink(2) + QStringLiteral(".new/inside")));
    PortDeviceDialog dialog(nullptr, app.setup().ports,
                            [] { return QList<SerialDevice>{{QStringLiteral("/dev/ttyUSB7"), {}, {}, {}}}; });
    dialog.show();
    dialog.assign(2, 0);
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("portMessage"))->text().startsWith(QStringLiteral("Не записать ссылку")));
    EXPECT_EQ(QFileInfo(app.dataFolder().portLink(2)).symLinkTarget(), QFileInfo(before.slavePath()).absoluteFilePath());

    dialog.assign(1, -1);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("portMessage"))->text(), QStringLiteral("Выберите устройство в списке."));
}

// The device choice sits with the two ports, out of reach while counting.
TEST(PortDevices, TheChoiceIsInThePortMenuBesideCom1AndCom2)
{
    ProgramHarness app;
    app.start();
    auto *portMenu = app.window().findChild<QMenu *>(QStringLiteral("Comport"));
    ASSERT_NE(portMenu, nullptr);
    QStringList captions;
    for (const QAction *action : portMenu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{"COM1", "COM2", "Устройство…"}));
}

} // namespace dravo
