#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace dravo {

// How a counting session ended. Unheard is never recorded: an open session read from the
// shared journal whose press has not written it for the live silence (killed, or cut off).
enum class SessionEnd { Open, Operator, DeviceLost, ProgramClosed, Interrupted, Unheard };

QString sessionEndKey(SessionEnd end);                     // as stored: "open", "operator", ...
std::optional<SessionEnd> sessionEndFromKey(const QString &key);
QString sessionEndText(SessionEnd end);                    // as the history shows it

// One destination row as the session left it; by default as the window shows a row not used:
// no name, a quantity of 0, not done. Such a row is not kept, and reads back as this.
struct DestinationRowRecord
{
    QString name;
    QString quantity = QStringLiteral("0");
    bool done = false;
    // The number behind the quantity, none where its text is no number.
    std::optional<qint64> quantityNumber = 0;

    bool isUnused() const { return *this == DestinationRowRecord{}; }
    bool operator==(const DestinationRowRecord &) const = default;
};

// The numbers behind a record's figures, none where the window's text is no number: what a
// reader sums, compares and reckons with, while the texts stay as the window showed them.
struct RunNumbers
{
    std::optional<qint64> run;
    std::optional<qint64> bundleSize;
    std::optional<qint64> format; // the paper's width in centimetres, as the format is chosen
    std::optional<qint64> countAtStart;
    std::optional<qint64> countAtEnd;
    std::optional<qint64> linearHundredths;
    std::optional<qint64> squareHundredths;
    std::optional<qint64> remaining;
    std::optional<qint64> total;
    std::optional<qint64> difference;

    bool operator==(const RunNumbers &) const = default;
};

// A time the press stood while counting: the count did not change for at least the
// works's shortest stop. The reason is given later, from the works's list, in the history.
struct PressStop
{
    QDateTime startedAt; // the last change of the count before it
    QDateTime endedAt;   // the next change, or the session's end
    QString reason;

    qint64 seconds() const { return startedAt.secsTo(endedAt); }
    bool operator==(const PressStop &) const = default;
};

// One counting session, from a successful open of the port to its end: what the window
// showed, as texts, for the paper and copies accounted to this run.
struct RunRecord
{
    QString id;    // made by this press, so a record sent twice is recognised
    QString press; // the press's name in a shared journal
    QDateTime startedAt; // local time with its offset from UTC
    QDateTime endedAt;   // the last moment recorded while open
    SessionEnd end = SessionEnd::Open;
    QString portName;
    QString devicePath;
    QString runText;
    QString bundleSize;
    QString format;
    QString countAtStart;
    QString countAtEnd;
    QString linearMetres;
    QString squareMetres;
    QString remaining;
    std::array<DestinationRowRecord, 10> rows;
    // The names of the rows with a destination chosen, as one text.
    QString destinations() const;
    QString total;
    QString difference;
    RunNumbers numbers;
    // The job's name and order number as the operator gave them ("Задание…"); may be empty.
    QString jobName;
    QString orderNumber;
    int deviceErrors = 0;
    // What the counter moved in this session, from where the journal last knew it, by the
    // rule of CounterReadings (a reading the next one does not go on from is skipped; a drop
    // the next one goes on from is the counter started again), and the same of the two metres
    // fields, in hundredths.
    qint64 countedCopies = 0;
    qint64 countedLinearHundredths = 0;
    qint64 countedSquareHundredths = 0;
    // While the session is open: the press's speed as the window shows it, in copies an hour
    // (0 standing or not yet known), and how long the counter's line has said nothing, once
    // the window says so ("нет данных"), in seconds. A finished session has 0 for both.
    qint64 speedPerHour = 0;
    qint64 silentSeconds = 0;
    // Make-ready: what the counter moved in this session before the operator's last mark
    // "Годные с этого места" is waste, the rest good copies. No mark: no waste.
    QDateTime goodFrom;
    qint64 wasteCopies = 0;
    qint64 wasteLinearHundredths = 0;
    qint64 wasteSquareHundredths = 0;
    qint64 goodCopies() const { return countedCopies - wasteCopies; }
    qint64 goodSquareHundredths() const { return countedSquareHundredths - wasteSquareHundredths; }
    // The session's stops, in time order, and how long the press stood in all, with a stop
    // still under way while the session is open.
    QList<PressStop> stops;
    qint64 stoppedSeconds = 0;

    bool operator==(const RunRecord &) const = default;
};

// A point of a session's timeline, taken at most every ten seconds while the count changes.
struct CountSample
{
    QDateTime at;
    qint64 count = 0;
    double linearMetres = 0;

    bool operator==(const CountSample &) const = default;
};

// The numbers behind a record's texts, where they are numbers.
std::optional<qint64> integerOf(const QString &fieldText);
std::optional<double> realOf(const QString &fieldText);
// A metres text in hundredths, as the fields show it to two decimals.
std::optional<qint64> metresInHundredths(const QString &fieldText);
// A figure the operator gives (a quantity, the bundle size): blanks around are no part of it.
std::optional<qint64> givenIntegerOf(const QString &fieldText);

// The numbers behind the record's texts and its rows' quantities, read from the texts once,
// where the record is made of what the window shows.
void fillNumbersFromTexts(RunRecord &record);

} // namespace dravo
