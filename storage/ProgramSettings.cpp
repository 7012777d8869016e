#include "storage/ProgramSettings.h"

#include <QSettings>

namespace {

const QString beepKey = QStringLiteral("signal/beep");

} // namespace

ProgramSettings::ProgramSettings(QString file) : m_file(std::move(file)) {}

bool ProgramSettings::beep() const
{
    return QSettings(m_file, QSettings::IniFormat).value(beepKey, false).toBool();
}

void ProgramSettings::setBeep(bool on)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(beepKey, on);
}
