/*
 * Lists the serial devices the computer reports and lets one of them be given to COM1 or COM2.
 * Showing the dialog, or pressing the refresh button, asks the list function again and refills the
 * table from m_listed; an assign button takes the table's current row back to m_listed to find the
 * device's path. The assignment is made at the click, and the labels under the table then tell
 * where the ports lead and how it went. Table rows and m_listed must stay in the same order, or a
 * port would get the wrong device.
 */
#include "operator/PortDeviceDialog.h"

#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "port/PortError.h"
#include "textconv/Wording.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravo {

// The list function is kept and called later from listDevices, so whatever it captures must live
// as long as the dialog.
PortDeviceDialog::PortDeviceDialog(QWidget *parent, PortDevices devices, DeviceList devicesPresent)
    : QDialog(parent), m_devices(std::move(devices)), m_listDevices(std::move(devicesPresent)),
      m_table(new QTableWidget(this)), m_ports(new QLabel(this)), m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("PortDeviceDialog"));
    setWindowTitle(wording("PortDeviceDialog", "Устройство счетчика"));
    setWindowIcon(programIcon());
    setFont(windowFont(12));

    m_table->setObjectName(QStringLiteral("deviceList"));
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({wording("PortDeviceDialog", "Устройство"), wording("PortDeviceDialog", "Описание"),
                                        wording("PortDeviceDialog", "Изготовитель"), wording("PortDeviceDialog", "Серийный номер")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_ports->setObjectName(QStringLiteral("portDevices"));
    m_ports->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setObjectName(QStringLiteral("portMessage"));
    m_message->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(wording("PortDeviceDialog", "Выбранное устройство — порту:"), this));
    for (int port : {1, 2}) {
        auto *assignButton = new QPushButton(QStringLiteral("COM%1").arg(port), this);
        assignButton->setObjectName(QStringLiteral("assignCom%1").arg(port));
        // The port is captured by value, as the loop variable is gone by the time of the click;
        // the row is read at the click.
        connect(assignButton, &QPushButton::clicked, this, [this, port] { assign(port, m_table->currentRow()); });
        buttons->addWidget(assignButton);
    }
    buttons->addStretch(1);
    auto *refresh = new QPushButton(wording("PortDeviceDialog", "Обновить"), this);
    refresh->setObjectName(QStringLiteral("refreshDevices"));
    connect(refresh, &QPushButton::clicked, this, [this] { listDevices(); });
    buttons->addWidget(refresh);
    auto *close = new QPushButton(wording("PortDeviceDialog", "Закрыть"), this);
    // Assignments are already made by then, so closing has nothing left to confirm or undo.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(wording("PortDeviceDialog", "Последовательные устройства этого компьютера:"), this));
    layout->addWidget(m_table, 1);
    layout->addWidget(m_ports);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    resize(760, 360);
}

void PortDeviceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Cleared before listing, since an empty list puts its own message here and would lose it the
    // other way round.
    m_message->clear();
    listDevices();
}

void PortDeviceDialog::listDevices()
{
    m_listed = m_listDevices();
    // Surplus rows go together with their items; in the rows that remain, setItem below replaces
    // the old items, and the table owns the new ones.
    m_table->setRowCount(int(m_listed.size()));
    for (int row = 0; row < m_listed.size(); ++row) {
        const SerialDevice &device = m_listed[row];
        int column = 0;
        // The order here must match the header labels set in the constructor: device, description,
        // maker, serial number.
        for (const QString &text : {device.path, device.description, device.maker, device.serialNumber})
            m_table->setItem(row, column++, new QTableWidgetItem(text));
    }
    m_table->resizeColumnsToContents();
    if (m_listed.isEmpty())
        tell(wording("PortDeviceDialog", "Последовательных устройств не найдено: подключите адаптер и нажмите «Обновить»."), false);
    showPorts();
}

// Both names are resolved anew from m_devices, so the label tells where the ports lead now and not
// merely what was clicked.
void PortDeviceDialog::showPorts()
{
    m_ports->setText(wording("PortDeviceDialog", "Сейчас: COM1 — %1; COM2 — %2")
                         .arg(resolvePortDevice(m_devices, QStringLiteral("COM1")),
                              resolvePortDevice(m_devices, QStringLiteral("COM2"))));
}

void PortDeviceDialog::assign(int portNumber, int row)
{
    // The table's current row is -1 while nothing is chosen. With three devices listed, rows 0 to
    // 2 pass and 3 is refused.
    if (row < 0 || row >= m_listed.size()) {
        tell(wording("PortDeviceDialog", "Выберите устройство в списке."), true);
        return;
    }
    const QString device = m_listed[row].path;
    try {
        // When this throws a PortError, the ports label is left as it was and the error's own text
        // is shown.
        assignPortDevice(m_devices, portNumber, device);
    } catch (const PortError &e) {
        tell(e.message(), true);
        return;
    }
    showPorts();
    tell(wording("PortDeviceDialog", "COM%1 открывает %2.").arg(portNumber).arg(device), false);
}

// The colour is set along with the text, so the red of a problem does not carry over to the next
// plain message.
void PortDeviceDialog::tell(const QString &text, bool problem)
{
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, toQColor(problem ? Colour::Red : Colour::Navy));
    m_message->setPalette(palette);
    m_message->setText(text);
}

} // namespace dravo
