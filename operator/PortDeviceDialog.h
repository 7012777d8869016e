#pragma once

#include "port/PortDevices.h"
#include "port/SerialDevices.h"

#include <QDialog>

#include <functional>

class QLabel;
class QTableWidget;

namespace dravo {

// "Настройки → COM порт → Устройство…": the serial devices present, and which of them COM1
// and COM2 open. Choosing one for a port writes the port's link (Linux) or its line in the
// mapping file (Windows); the two port names and the last parameters stay as they are.
class PortDeviceDialog : public QDialog
{
    Q_OBJECT
public:
    using DeviceList = std::function<QList<SerialDevice>()>;

    PortDeviceDialog(QWidget *parent, PortDevices devices,
                     DeviceList devicesPresent = [] { return presentSerialDevices(); });

    // The devices listed, as the table shows them.
    const QList<SerialDevice> &listed() const { return m_listed; }
    // Gives the port (1 or 2) the device in the table's row; says how it went in the dialog.
    void assign(int portNumber, int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listDevices();
    void showPorts();
    void tell(const QString &text, bool problem);

    PortDevices m_devices;
    DeviceList m_listDevices;
    QList<SerialDevice> m_listed;
    QTableWidget *m_table;
    QLabel *m_ports;
    QLabel *m_message;
};

} // namespace dravo
