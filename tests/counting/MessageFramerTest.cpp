/*
 * Replays scripted steps against a MessageFramer and compares what it hands out with the expected
 * log. Each table row gets a fresh framer, and its millisecond times become clock points counted
 * from one start, so no case sleeps or depends on the machine's speed. Feeds, quiet checks and
 * deadline queries append text to one event list in the order they run, while a clear leaves no
 * entry and shows only in what follows it. A separate test pins the text for an overlong line.
 */
#include "counting/MessageFramer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravo {

namespace {

using namespace std::chrono_literals;
using Clock = MessageFramer::Clock;

// A step at a moment, in milliseconds from the start of the line.
struct Step
{
    enum Action { Feed, QuietCheck, Deadline, Clear };
    Action action;
    // Counted from the start of the case, not from the step before. Feed and QuietCheck read it;
    // Deadline and Clear carry a 0 that has no effect.
    int atMs;
    QByteArray bytes;
};

Step feed(int atMs, const QByteArray &bytes) { return {Step::Feed, atMs, bytes}; }
// The line looked at once all it holds has been taken in: released when quiet long enough.
Step quietCheck(int atMs) { return {Step::QuietCheck, atMs, {}}; }
// When the open message falls due.
const Step deadline{Step::Deadline, 0, {}};
// Adds no event, so a case must follow it with a deadline, feed or quiet check to show that the
// partial message is gone.
const Step clear{Step::Clear, 0, {}};

// What the framer handed out, in order, readable in a failure report.
std::string shown(const char *kind, const QByteArray &bytes)
{
    // Empty bytes still leave the kind and its space, which is why two bare carriage returns are
    // expected as "message " with a trailing blank.
    return std::string(kind) + ' ' + visibleBytes(bytes);
}

// The whole event list must match, so an extra or missing entry fails a case just as a wrong one
// does.
struct FramerCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char *name;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

// GoogleTest finds this by argument lookup; without it a failure would print the struct as raw
// bytes.
void PrintTo(const FramerCase &framerCase, std::ostream *os) { *os << framerCase.name; }

// Exactly at the length limit. As the bytes are all alike, bytes65 without its first byte equals
// this string, so the overflow cases can expect it.
const QByteArray bytes64(64, '7');
const QByteArray bytes65(65, '7');

// The quiet time is 50 ms throughout.
const FramerCase framerCases[] = {
    {"TwoMessagesInOneRead", {feed(0, "ME10\rEX5\r")}, {"message ME10", "message EX5"}},
    {"MessageSplitAcrossReads", {feed(0, "E"), feed(10, "X12\r")}, {"message EX12"}},
    {"ReadEndsInsideNextMessage",
     {feed(0, "ME1"), feed(5, "0\rEX"), feed(9, "5\r")},
     {"message ME10", "message EX5"}},
    {"UnterminatedReleasedWhenQuiet", {feed(0, "EX12"), deadline, quietCheck(50)}, {"due 50", "quiet EX12"}},
    {"NotReleasedBeforeTheQuietTime", {feed(0, "EX12"), quietCheck(49), quietCheck(50)}, {"quiet EX12"}},
    {"QuietTimeRunsFromTheLastArrival",
     {feed(0, "EX1"), feed(40, "2"), deadline, quietCheck(60), quietCheck(90)},
     {"due 90", "quiet EX12"}},
    // Nobody looked while the line was quiet (the reader was held up): what arrived
    // meanwhile is taken in first, and the message is whole.
    {"ALateLookTakesInWhatArrivedFirst", {feed(0, "EX21"), feed(300, "10\r")}, {"message EX2110"}},
    {"UnterminatedAcrossReadsReleasedWhole",
     {feed(0, "E"), feed(10, "X1"), feed(20, "2"), quietCheck(70)},
     {"quiet EX12"}},
    {"TerminatedMessageIsNotReleasedAgain",
     {feed(0, "ME1\r"), deadline, feed(10, "EX"), quietCheck(60)},
     {"message ME1", "due none", "quiet EX"}},
    {"LineFeedStartsNextMessage",
     {feed(0, "ME1\r\nEX2\r\n"), quietCheck(50)},
     {"message ME1", "message \\nEX2", "quiet \\n"}},
    {"BareCarriageReturnsAreEmptyMessages", {feed(0, "\r\r")}, {"message ", "message "}},
    {"SixtyFourBytesKept", {feed(0, bytes64 + "\r")}, {shown("message", bytes64)}},
    {"SixtyFourBytesReleasedWhenQuiet", {feed(0, bytes64), quietCheck(50)}, {shown("quiet", bytes64)}},
    {"SixtyFiveBytesKeepTheirLastSixtyFour",
     {feed(0, bytes65 + "\rME1\r")},
     {"overflow", shown("message", bytes64), "message ME1"}},
    {"OverflowReachedAcrossReads",
     {feed(0, bytes64), feed(1, "8"), feed(2, "ME1\r"), feed(3, "EX2\r")},
     {"overflow", shown("message", QByteArray(60, '7') + "8ME1"), "message EX2"}},
    {"OverlongLineKeepsTheMessageAtItsEnd",
     {feed(0, bytes65), feed(1, "EX1"), feed(2, "\rME2\r")},
     {"overflow", shown("message", QByteArray(61, '7') + "EX1"), "message ME2"}},
    {"NoiseBeforeAMessageInOneWriteNeverCostsIt",
     {feed(0, QByteArray(61, 'A') + "EX70\r")},
     {"overflow", shown("message", QByteArray(60, 'A') + "EX70")}},
    {"HundredThousandZeroBytesBeforeAMessage",
     {feed(0, QByteArray(100'000, '\0') + "EX66\r")},
     {"overflow", shown("message", QByteArray(60, '\0') + "EX66")}},
    {"HugeReadReportedOnce",
     {feed(0, QByteArray(1000, 'x') + "\rME1\r")},
     {"overflow", shown("message", QByteArray(64, 'x')), "message ME1"}},
    {"EachOverlongLineReported",
     {feed(0, bytes65 + "\r" + bytes65 + "\rEX3\r")},
     {"overflow", "overflow", shown("message", bytes64), shown("message", bytes64), "message EX3"}},
    {"QuietGapEndsOverlongLine",
     {feed(0, bytes65), quietCheck(50), feed(60, "EX1\r")},
     {"overflow", shown("quiet", bytes64), "message EX1"}},
    {"MessagesBeforeOverflowInSameReadKept",
     {feed(0, "ME1\r" + bytes65), feed(1, "\rEX2\r")},
     {"overflow", "message ME1", shown("message", bytes64), "message EX2"}},
    {"QuietReleaseHappensOnce",
     {feed(0, "EX7"), quietCheck(50), quietCheck(100), feed(110, "ME1\r")},
     {"quiet EX7", "message ME1"}},
    {"QuietCheckWithNothingOpenReleasesNothing", {feed(0, "ME1\r"), quietCheck(100)}, {"message ME1"}},
    {"ClearForgetsPartialMessage", {feed(0, "EX1"), clear, deadline, feed(1, "ME2\r")}, {"due none", "message ME2"}},
    {"ClearForgetsPartialMessageBeforeQuietGap",
     {feed(0, "EX1"), clear, feed(1, "ME2"), quietCheck(51)},
     {"quiet ME2"}},
    {"ClearEndsOverlongLine", {feed(0, bytes65), clear, feed(1, "EX1\r")}, {"overflow", "message EX1"}},
};

class MessageFramerTest : public ::testing::TestWithParam<FramerCase>
{
};

// Each step calls the framer once and logs the result as text, which lets messages, overflows and
// due times share one ordered list.
TEST_P(MessageFramerTest, FramesReadsIntoMessages)
{
    const Clock::time_point start = Clock::now();
    const auto at = [&](int ms) { return start + std::chrono::milliseconds(ms); };
    // The table's times rest on this value: bytes at 0 and 40 ms fall due at 90, and a check at 49
    // ms after a feed at 0 is too early.
    MessageFramer framer(50ms);
    std::vector<std::string> events;
    for (const Step &step : GetParam().steps) {
        switch (step.action) {
        case Step::Feed: {
            const MessageFramer::Framed framed = framer.feed(step.bytes, at(step.atMs));
            // A feed's overflows are logged ahead of its messages wherever they stood in the
            // bytes: "ME1\r" followed by 65 bytes gives "overflow" first, then "message ME1".
            for (int overflow = 0; overflow < framed.overflows; ++overflow)
                events.push_back("overflow");
            for (const QByteArray &message : framed.messages)
                events.push_back(shown("message", message));
            break;
        }
        case Step::QuietCheck:
            // A check that releases nothing logs nothing, so of the checks at 49 and 50 ms only
            // the second leaves an entry.
            if (const auto message = framer.releaseIfQuiet(at(step.atMs)))
                events.push_back(shown("quiet", *message));
            break;
        case Step::Deadline: {
            const auto due = framer.quietDeadline();
            // Dividing by 1ms gives whole milliseconds since the start. An absent deadline is
            // logged as "due none", expected after a terminated message or a clear.
            events.push_back(due ? "due " + std::to_string((*due - start) / 1ms) : std::string("due none"));
            break;
        }
        case Step::Clear:
            framer.clear();
            break;
        }
    }
    EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageFramerTest, ::testing::ValuesIn(framerCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MessageFramerOverflowTest, TellsTheOperatorOfTheOverlongLine)
{
    // The text names the same limit of 64 bytes that the overflow cases use, so a changed limit
    // has to be changed here too.
    EXPECT_EQ(MessageFramer::overflowText(),
              QStringLiteral("Слишком длинное сообщение счетчика: больше 64 байт без конца строки"));
}

} // namespace

} // namespace dravo
