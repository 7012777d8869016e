#pragma once

#include "counting/MessageFramer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct Program;

// One fuzzer input run through a part of the program. Each returns what went wrong beyond
// the errors the program reports by design, or an empty text when nothing did. The fuzz
// targets abort on a non-empty answer; the regression test replays the inputs kept.

// The counter line: the input is a list of reads, each a length byte and up to that many
// device bytes; a length byte of zero is a quiet gap on the line. The messages framed go
// through the main window's handlers as the port's reads do.
class CounterLineHarness
{
public:
    CounterLineHarness();
    ~CounterLineHarness();

    QString run(QByteArrayView data);

private:
    QString handle(const QList<QByteArray> &messages);

    QTemporaryDir m_home;
    QStringList m_errorBoxes;
    std::unique_ptr<Program> m_program;
    MessageFramer m_framer;
};

// The field-text conversions on the input as text, and on its first bytes as numbers.
QString fieldTextInput(QByteArrayView data);

// The data files: the input as a text file read and written back, and as the
// last-parameters file loaded, saved and loaded again.
QString textFileInput(QByteArrayView data);
QString lastParamsInput(QByteArrayView data);
