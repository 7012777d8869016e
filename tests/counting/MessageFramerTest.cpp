#include "counting/MessageFramer.h"
#include "support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Step
{
    enum Action { Feed, Flush, Clear, WaitForIdleRelease };
    Action action;
    QByteArray bytes;
};

Step feed(const QByteArray &bytes) { return {Step::Feed, bytes}; }
const Step flush{Step::Flush, {}};
const Step clear{Step::Clear, {}};
const Step waitForIdleRelease{Step::WaitForIdleRelease, {}};

// What the framer handed out, in order, readable in a failure report.
std::string shown(const char *kind, const QByteArray &bytes)
{
    return std::string(kind) + ' ' + visibleBytes(bytes);
}

struct FramerCase
{
    const char *name;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

void PrintTo(const FramerCase &framerCase, std::ostream *os) { *os << framerCase.name; }

const QByteArray bytes64(64, '7');
const QByteArray bytes65(65, '7');

const FramerCase framerCases[] = {
    {"TwoMessagesInOneRead", {feed("ME10\rEX5\r")}, {"message ME10", "message EX5"}},
    {"MessageSplitAcrossReads", {feed("E"), feed("X12\r")}, {"message EX12"}},
    {"ReadEndsInsideNextMessage",
     {feed("ME1"), feed("0\rEX"), feed("5\r")},
     {"message ME10", "message EX5"}},
    {"UnterminatedReleasedWhenQuiet", {feed("EX12"), waitForIdleRelease}, {"idle EX12"}},
    {"UnterminatedAcrossReadsReleasedWhole",
     {feed("E"), feed("X1"), feed("2"), waitForIdleRelease},
     {"idle EX12"}},
    {"TerminatedMessageIsNotReleasedAgain",
     {feed("ME1\r"), feed("EX"), waitForIdleRelease},
     {"message ME1", "idle EX"}},
    {"LineFeedStartsNextMessage",
     {feed("ME1\r\nEX2\r\n"), waitForIdleRelease},
     {"message ME1", "message \\nEX2", "idle \\n"}},
    {"BareCarriageReturnsAreEmptyMessages", {feed("\r\r")}, {"message ", "message "}},
    {"SixtyFourBytesKept", {feed(bytes64 + "\r")}, {shown("message", bytes64)}},
    {"SixtyFourBytesReleasedWhenQuiet",
     {feed(bytes64), waitForIdleRelease},
     {shown("idle", bytes64)}},
    {"SixtyFiveBytesKeepTheirLastSixtyFour", {feed(bytes65 + "\rME1\r")}, {"overflow", shown("message", bytes64), "message ME1"}},
    {"OverflowReachedAcrossReads",
     {feed(bytes64), feed("8"), feed("ME1\r"), feed("EX2\r")},
     {"overflow", shown("message", QByteArray(60, '7') + "8ME1"), "message EX2"}},
    {"OverlongLineKeepsTheMessageAtItsEnd",
     {feed(bytes65), feed("EX1"), feed("\rME2\r")},
     {"overflow", shown("message", QByteArray(61, '7') + "EX1"), "message ME2"}},
    {"NoiseBeforeAMessageInOneWriteNeverCostsIt",
     {feed(QByteArray(61, 'A') + "EX70\r")},
     {"overflow", shown("message", QByteArray(60, 'A') + "EX70")}},
    {"HundredThousandZeroBytesBeforeAMessage",
     {feed(QByteArray(100'000, '\0') + "EX66\r")},
     {"overflow", shown("message", QByteArray(60, '\0') + "EX66")}},
    {"HugeReadReportedOnce", {feed(QByteArray(1000, 'x') + "\rME1\r")},
     {"overflow", shown("message", QByteArray(64, 'x')), "message ME1"}},
    {"EachOverlongLineReported",
     {feed(bytes65 + "\r" + bytes65 + "\rEX3\r")},
     {"overflow", "overflow", shown("message", bytes64), shown("message", bytes64), "message EX3"}},
    {"QuietGapEndsOverlongLine", {feed(bytes65), flush, feed("EX1\r")},
     {"overflow", shown("idle", bytes64), "message EX1"}},
    {"MessagesBeforeOverflowInSameReadKept",
     {feed("ME1\r" + bytes65), feed("\rEX2\r")},
     {"overflow", "message ME1", shown("message", bytes64), "message EX2"}},
    {"ExplicitFlushReleasesOnce",
     {feed("EX7"), flush, flush, feed("ME1\r")},
     {"idle EX7", "message ME1"}},
    {"FlushWithNothingPendingReleasesNothing", {feed("ME1\r"), flush}, {"message ME1"}},
    {"ClearForgetsPartialMessage", {feed("EX1"), clear, feed("ME2\r")}, {"message ME2"}},
    {"ClearForgetsPartialMessageBeforeQuietGap",
     {feed("EX1"), clear, feed("ME2"), waitForIdleRelease},
     {"idle ME2"}},
    {"ClearEndsOverlongLine", {feed(bytes65), clear, feed("EX1\r")}, {"overflow", "message EX1"}},
};

class MessageFramerTest : public ::testing::TestWithParam<FramerCase>
{
};

TEST_P(MessageFramerTest, FramesReadsIntoMessages)
{
    MessageFramer framer(5ms);
    std::vector<std::string> events;
    int idleReleases = 0;
    framer.onIdleMessage = [&](const QByteArray &message) {
        ++idleReleases;
        events.push_back(shown("idle", message));
    };
    framer.onOverflow = [&](const QString &) { events.push_back("overflow"); };

    for (const Step &step : GetParam().steps) {
        switch (step.action) {
        case Step::Feed:
            for (const QByteArray &message : framer.feed(step.bytes))
                events.push_back(shown("message", message));
            break;
        case Step::Flush:
            framer.flushPending();
            break;
        case Step::Clear:
            framer.clear();
            break;
        case Step::WaitForIdleRelease: {
            const int before = idleReleases;
            ASSERT_TRUE(QTest::qWaitFor([&] { return idleReleases > before; }))
                << "no idle release after step";
            break;
        }
        }
    }
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageFramerTest, ::testing::ValuesIn(framerCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MessageFramerOverflowTest, ReportsTheOverlongLine)
{
    MessageFramer framer;
    QString error;
    framer.onOverflow = [&](const QString &message) { error = message; };
    framer.feed(bytes65);
    EXPECT_EQ(error, QStringLiteral("Слишком длинное сообщение счетчика: больше 64 байт без конца строки"));
}

} // namespace
