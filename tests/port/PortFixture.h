#pragma once

#include "port/CounterPort.h"
#include "testkit/PseudoTerminal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace dravo {

// Readable failure output for the port's texts and bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toPercentEncoding(" ").toStdString() << '"';
}

// A data folder of its own and a pseudo-terminal standing in for the counter device.
// The default devices lead into the empty folder, so no test ever reaches a real serial port.
class PortFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    PortDevices devices() const;
    // A path in the data folder where nothing exists.
    QString nowhere(const QString &name) const;
    // Puts the symlink "com1"/"com2" into the data folder.
    void linkPort(const QString &linkName, const QString &target);

    QTemporaryDir dataFolder;
    PseudoTerminal device;
};

// Runs the event loop until the condition holds, for at most five seconds; true when it holds.
// (Qt's QTRY_ macros report to QtTest, not to gtest, so they cannot fail a test here.)
bool eventually(const std::function<bool()> &condition);

// The text of the PortError the action throws, or a note of what happened instead.
std::string portError(const std::function<void()> &action);

} // namespace dravo
