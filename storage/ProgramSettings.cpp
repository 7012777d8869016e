/*
 * Reads and writes a few values in one INI file. Nothing is cached: a getter opens the file's
 * settings anew, so it sees what a setter stored before it, and a missing key gives a default.
 * Setters change their own keys and leave the others as they are.
 */
#include "storage/ProgramSettings.h"

#include <QSettings>

namespace dravo {

namespace {

// The part before the slash becomes the INI section: "signal/beep" is the key beep under [signal].
const QString beepKey = QStringLiteral("signal/beep");
const QString jobNameKey = QStringLiteral("job/name");
const QString orderNumberKey = QStringLiteral("job/order");
const QString bigFiguresGeometryKey = QStringLiteral("bigfigures/geometry");
const QString bigFiguresOnTopKey = QStringLiteral("bigfigures/ontop");

} // namespace

ProgramSettings::ProgramSettings(QString file) : m_file(std::move(file)) {}

bool ProgramSettings::beep() const
{
    return QSettings(m_file, QSettings::IniFormat).value(beepKey, false).toBool();
}

void ProgramSettings::setBeep(bool on)
{
    // The change is written out at the latest when this object is destroyed at the end of the
    // method, so it must stay a local.
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(beepKey, on);
}

JobIdentity ProgramSettings::job() const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    return {settings.value(jobNameKey).toString(), settings.value(orderNumberKey).toString()};
}

void ProgramSettings::setJob(const JobIdentity &job)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(jobNameKey, job.name);
    settings.setValue(orderNumberKey, job.orderNumber);
}

std::optional<QRect> ProgramSettings::bigFiguresGeometry() const
{
    // A missing or unreadable value becomes a null rectangle, which is not valid; so is one whose
    // width or height is below 1, and both mean no geometry.
    const QRect geometry = QSettings(m_file, QSettings::IniFormat).value(bigFiguresGeometryKey).toRect();
    if (!geometry.isValid())
        return std::nullopt;
    return geometry;
}

bool ProgramSettings::bigFiguresOnTop() const
{
    return QSettings(m_file, QSettings::IniFormat).value(bigFiguresOnTopKey, false).toBool();
}

void ProgramSettings::setBigFigures(const QRect &geometry, bool onTop)
{
    // Place and on-top state go through one object, so they are stored together.
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(bigFiguresGeometryKey, geometry);
    settings.setValue(bigFiguresOnTopKey, onTop);
}

} // namespace dravo
