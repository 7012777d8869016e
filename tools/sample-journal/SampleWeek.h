#pragma once

#include <QDateTime>
#include <QString>

namespace dravo {

// A week of a press's runs before `now`, each with the timeline of a press running up to
// speed, stopping for a web break and running on, one of them a job counted in three
// sessions: for the history's pictures and the demo.
// Written into the journal file given, which is made when missing.

// The names the runs are written with: the Russian ones presses use, or Latin ones for
// pictures of the program in English.
enum class SampleNames { Russian, Latin };
void writeSampleWeek(const QString &journalFile, const QDateTime &now, SampleNames names = SampleNames::Russian);

} // namespace dravo
