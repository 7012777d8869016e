/*
 * Replays saved fuzz inputs as ordinary tests, one folder of files per target. Each test hands
 * replay a folder name and a function that takes the bytes and returns a complaint, empty when all
 * is well.
 */
#include "fuzz/FuzzInputs.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace dravo {

namespace {

// Runs every kept input of one fuzz target; a failure names the input file.
void replay(const QString &target, const std::function<QString(QByteArrayView)> &run)
{
    const QDir folder(QStringLiteral(FUZZ_REGRESSIONS_DIR "/") + target);
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // A wrong or empty folder would otherwise pass without running anything.
    ASSERT_FALSE(names.isEmpty()) << "no kept inputs in " << qPrintable(folder.path());
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        const QByteArray input = file.readAll();
        EXPECT_EQ(run(input), QString()) << "input " << qPrintable(target + u'/' + name);
    }
}

} // namespace

TEST(FuzzRegression, CounterLine)
{
    // One harness takes all the inputs in turn, so the order by name keeps runs repeatable.
    CounterLineHarness harness;
    replay(QStringLiteral("counter_line"), [&](QByteArrayView data) { return harness.run(data); });
}

TEST(FuzzRegression, FieldText)
{
    replay(QStringLiteral("field_text"), fieldTextInput);
}

TEST(FuzzRegression, TextFile)
{
    replay(QStringLiteral("text_file"), textFileInput);
}

TEST(FuzzRegression, LastParams)
{
    replay(QStringLiteral("last_params"), lastParamsInput);
}

} // namespace dravo
