#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace dravo {

// The job under way as the operator named it ("Файл → Задание…"); either may be empty.
struct JobIdentity
{
    QString name;
    QString orderNumber;

    bool operator==(const JobIdentity &) const = default;
};

// The program's own settings beyond the six lines of lastparams.ini, which stay as they
// are: dravo.ini in the data folder, UTF-8, written whole each time.
class ProgramSettings
{
public:
    explicit ProgramSettings(QString file);

    // "Настройки → Сигнал": a beep when a destination is done and when ten copies are left.
    bool beep() const;
    void setBeep(bool on);

    // Kept until the operator gives another, across the program's starts.
    JobIdentity job() const;
    void setJob(const JobIdentity &job);

    // "Вид → Крупные цифры" as the operator left it: its place and size on the screen (none
    // until it has been opened) and "Поверх других окон".
    std::optional<QRect> bigFiguresGeometry() const;
    bool bigFiguresOnTop() const;
    void setBigFigures(const QRect &geometry, bool onTop);

    const QString &file() const { return m_file; }

private:
    QString m_file;
};

} // namespace dravo
