#pragma once

#include "counting/MessageFramer.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace dravo {

class ProgramHarness;

// One fuzzer input run through a part of the program. Each returns what went wrong beyond
// the errors the program reports by design, or an empty text when nothing did. The fuzz
// targets abort on a non-empty answer; the regression test replays the inputs kept.

// The counter line: the input is a list of reads, each a length byte and up to that many
// device bytes; a length byte of zero is a quiet gap on the line. The reads reach the
// program's line thread as its port hands them on, so they are framed, decoded and written
// as in use.
class CounterLineHarness
{
public:
    CounterLineHarness();
    ~CounterLineHarness();

    QString run(QByteArrayView data);

private:
    QString checkFraming(const QList<QByteArray> &messages);
    QString checkFigures();

    std::unique_ptr<ProgramHarness> m_app;
    // The same framing beside the program's, its quiet gaps where the input puts them.
    MessageFramer m_framer{std::chrono::milliseconds(0)};
    MessageFramer::Clock::time_point m_lineTime;
};

// The field-text conversions on the input as text, and on its first bytes as numbers.
QString fieldTextInput(QByteArrayView data);

// The data files: the input as a text file read and written back, and as the
// last-parameters file loaded, saved and loaded again.
QString textFileInput(QByteArrayView data);
QString lastParamsInput(QByteArrayView data);

} // namespace dravo
