/*
 * Fills a press journal with invented runs whose figures agree with each other. The table in
 * writeSampleWeek gives each run's day, time, length and counts; pressTimeline turns that into
 * samples, which are cut into sessions, and each session is saved as one record with its samples.
 * Counts, metres, make-ready and stops are all derived from those samples. Nothing is random, so
 * the same `now` gives the same runs. Names are kept in Russian and exchanged for Latin ones only
 * as a record is filled.
 */
#include "sample-journal/SampleWeek.h"

#include "journal/JournalDatabase.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace dravo {

namespace {

// One job of the week. `minutes` leaves out the pauses between sessions, `run` is the number
// shared out to the destinations, and `counted` is what the counter reaches in the end. `format`
// is a width in centimetres, kept as text because the record stores it so.
struct SampleRun
{
    int daysBack;
    QTime start;
    int minutes;
    int run;
    int counted;
    const char *format;
    QStringList destinations;
    int sessions = 1; // more when the job stopped and was carried on
    const char *jobName = "";
    const char *orderNumber = "";
};

// The counter's metres of a count, in hundredths: 387,4 mm a copy.
qint64 linearHundredths(qint64 count)
{
    return std::llround(count * 38.74);
}

qint64 squareHundredths(qint64 count, int formatCentimetres)
{
    // The width in centimetres over 100 gives metres: 1000 copies at 84 make 38740 * 0.84, rounded
    // to 32542, or 325,42 square metres.
    return std::llround(count * 38.74 * formatCentimetres / 100);
}

QString metresText(qint64 hundredths)
{
    // The remainder is padded to two digits, so 1705 reads 17,05 and not 17,5.
    return QStringLiteral("%1,%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// A timeline of 10-second points: the press running up to speed, a stop of five minutes
// for a web break, then on to the end of the run.
QList<CountSample> pressTimeline(const QDateTime &start, int minutes, int counted)
{
    const int points = minutes * 6;
    // Standing are the 30 points after the middle. A run of 48 minutes has 288 steps and stands at
    // points 145 to 174.
    const auto running = [points](int i) { return i <= points / 2 || i > points / 2 + 30; };
    QList<double> pace;
    double whole = 0;
    for (int i = 0; i <= points; ++i) {
        // Full pace is reached at point 24, after four minutes; point 6 has a quarter of it. After
        // the stop `i` is well past 24, so the press goes on at full pace at once.
        pace << (i > 0 && running(i) ? std::min(1.0, i / 24.0) : 0.0);
        whole += pace.last();
    }
    QList<CountSample> samples;
    double count = 0;
    for (int i = 0; i <= points; ++i) {
        // Each point gets its share of the total, so the last sample comes to `counted`. The sum
        // stays a fraction and only the samples are rounded, so rounding errors do not add up.
        count += counted * pace[i] / whole;
        samples << CountSample{start.addSecs(i * 10), std::llround(count), std::llround(count) * 0.3874};
    }
    return samples;
}

// The times a timeline stands still for a minute or more, as the press's recorder finds them.
QList<PressStop> stopsIn(const QList<CountSample> &samples, const QString &reason)
{
    QList<PressStop> stops;
    // The last sample at which the count moved. A standstill is noted when the count moves again,
    // so one that lasts to the end of the samples gives no stop.
    qsizetype changed = 0;
    for (qsizetype i = 1; i < samples.size(); ++i) {
        if (samples[i].count == samples[changed].count)
            continue;
        // The step in which the count moves again adds 10 seconds to the gap, hence 70 for a full
        // minute. The break after point 144 ends at point 175 and spans 310 seconds.
        if (samples[changed].at.secsTo(samples[i].at) >= 60 + 10)
            stops << PressStop{samples[changed].at, samples[i].at, reason};
        changed = i;
    }
    return stops;
}

QString named(const QString &russian, SampleNames names)
{
    static const QHash<QString, QString> latin = {
        {QStringLiteral("ЦЕНТР"), QStringLiteral("CENTRE")},
        {QStringLiteral("СЕВЕР"), QStringLiteral("NORTH")},
        {QStringLiteral("ЮГ"), QStringLiteral("SOUTH")},
        {QStringLiteral("ВОСТОК"), QStringLiteral("EAST")},
        {QStringLiteral("ЗАПАД"), QStringLiteral("WEST")},
        {QStringLiteral("ОБЛАСТЬ"), QStringLiteral("REGION")},
        {QStringLiteral("ПОДПИСКА"), QStringLiteral("SUBSCRIBERS")},
        {QStringLiteral("ВОКЗАЛ"), QStringLiteral("STATION")},
        {QStringLiteral("Городские вести"), QStringLiteral("City News")},
        {QStringLiteral("З-1041"), QStringLiteral("Z-1041")},
        {QStringLiteral("З-1043"), QStringLiteral("Z-1043")},
        {QStringLiteral("З-1047"), QStringLiteral("Z-1047")},
        {QStringLiteral("Ротация 1"), QStringLiteral("Rotary 1")},
        {QStringLiteral("обрыв ленты"), QStringLiteral("web break")},
        {QStringLiteral("смена бумажного рулона"), QStringLiteral("paper roll change")},
    };
    // A name without an entry comes back unchanged, as the empty job names do. A new Russian name
    // in the table of runs needs an entry above to appear in Latin.
    return names == SampleNames::Latin ? latin.value(russian, russian) : russian;
}

} // namespace

void writeSampleWeek(const QString &journalFile, const QDateTime &now, SampleNames names)
{
    const SampleRun runs[] = {
        {4, QTime(9, 5), 48, 42000, 42120, "84", {"ЦЕНТР", "СЕВЕР", "ЮГ"}, 1, "Городские вести", "З-1041"},
        {4, QTime(21, 30), 35, 30000, 29980, "84", {"ЦЕНТР", "ВОСТОК"}},
        {3, QTime(2, 10), 26, 21500, 21500, "126", {"ОБЛАСТЬ"}},
        {3, QTime(10, 0), 55, 48000, 48060, "84", {"ЦЕНТР", "СЕВЕР", "ЮГ", "ЗАПАД"}, 3, "Городские вести", "З-1043"},
        {2, QTime(14, 20), 20, 15000, 15030, "168", {"ПОДПИСКА"}},
        {1, QTime(8, 40), 50, 45000, 45010, "84", {"ЦЕНТР", "СЕВЕР", "ЮГ"}},
        {1, QTime(22, 15), 40, 32000, 31990, "126", {"ОБЛАСТЬ", "ВОКЗАЛ"}},
        {0, QTime(8, 10), 42, 36000, 36025, "84", {"ЦЕНТР", "СЕВЕР", "ЮГ"}, 1, "Городские вести", "З-1047"},
    };
    JournalDatabase journal(journalFile);
    journal.openForWriting();
    int number = 0;
    for (const SampleRun &r : runs) {
        const QDateTime start(now.date().addDays(-r.daysBack), r.start);
        // The day's runs are those already over by now.
        if (start.addSecs((r.minutes + 6 * (r.sessions - 1)) * 60) > now)
            continue;
        // A job of several sessions: its timeline cut into parts, each later one after a
        // pause of six minutes (the device lost, then the mode button pressed).
        const QList<CountSample> whole = pressTimeline(start, r.minutes, r.counted);
        // Rounded down, and the last session takes what is left: 55 minutes make 331 samples, cut
        // into 110, 110 and 111.
        const qsizetype part = whole.size() / r.sessions;
        for (int session = 0; session < r.sessions; ++session) {
            QList<CountSample> samples = whole.mid(session * part, session + 1 < r.sessions ? part : -1);
            for (CountSample &sample : samples)
                sample.at = sample.at.addSecs(6 * 60 * session);
            // The count goes on from the last sample of the session before, so the sessions'
            // copies add up to the job's.
            const qint64 atStart = session == 0 ? 0 : whole[session * part - 1].count;
            const qint64 atEnd = samples.last().count;
            RunRecord record;
            // The number runs on across jobs and sessions, which keeps the ids of one call
            // distinct.
            record.id = QStringLiteral("sample-%1-%2").arg(now.date().toString(Qt::ISODate)).arg(++number);
            record.press = named(QStringLiteral("Ротация 1"), names);
            record.startedAt = samples.first().at;
            record.endedAt = samples.last().at;
            // Only the first of several sessions ends with the device lost; the later ones end
            // like a plain job.
            record.end = session == 0 && r.sessions > 1 ? SessionEnd::DeviceLost : SessionEnd::Operator;
            record.portName = QStringLiteral("COM1");
            record.runText = QString::number(r.run);
            record.jobName = named(QString::fromUtf8(r.jobName), names);
            record.orderNumber = named(QString::fromUtf8(r.orderNumber), names);
            record.bundleSize = QStringLiteral("100");
            record.format = QLatin1String(r.format);
            record.countAtStart = QString::number(atStart);
            record.countAtEnd = QString::number(atEnd);
            const int format = record.format.toInt();
            // The two texts give the metres since the job began, while the counted fields below
            // cover this session alone.
            record.linearMetres = metresText(linearHundredths(atEnd));
            record.squareMetres = metresText(squareHundredths(atEnd, format));
            record.countedCopies = atEnd - atStart;
            // A difference of two rounded totals, not a rounded difference, so the sessions'
            // metres add up exactly to the job's.
            record.countedLinearHundredths = linearHundredths(atEnd) - linearHundredths(atStart);
            record.countedSquareHundredths = squareHundredths(atEnd, format) - squareHundredths(atStart, format);
            // Make-ready: about the first 2 % of a job's copies, marked once they were good.
            if (session == 0) {
                // The mark falls on the first sample at or over this count. For 42120 copies that
                // is 842, reached at 150 seconds with 854, and 854 is what gets recorded.
                const qint64 waste = r.counted / 50;
                for (const CountSample &sample : samples) {
                    if (sample.count >= waste) {
                        record.goodFrom = sample.at;
                        record.wasteCopies = sample.count - atStart;
                        record.wasteLinearHundredths = linearHundredths(sample.count) - linearHundredths(atStart);
                        record.wasteSquareHundredths =
                            squareHundredths(sample.count, format) - squareHundredths(atStart, format);
                        break;
                    }
                }
            }
            static const QStringList reasons = {QStringLiteral("обрыв ленты"), QStringLiteral("смена бумажного рулона"),
                                                QString()};
            // `number` is already raised for this record, so the first one gets the roll change,
            // the second no reason and the third the web break.
            record.stops = stopsIn(samples, named(reasons[number % reasons.size()], names));
            for (const PressStop &stop : record.stops)
                record.stoppedSeconds += stop.seconds();
            // Whole-number shares: 42000 over three destinations is 14000 each. A run that does
            // not divide evenly would leave the rows short of its total.
            for (int row = 0; row < r.destinations.size(); ++row)
                record.rows[row] = {named(r.destinations[row], names), QString::number(r.run / r.destinations.size()), true};
            fillNumbersFromTexts(record);
            journal.save(record, samples);
        }
    }
}

} // namespace dravo
