// CSV as Russian spreadsheet programs read it: byte-order mark, ';', CR LF, quoting.
#include "journal/JournalCsv.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace dravo {

namespace {

const QByteArray bom = "\xEF\xBB\xBF";

struct FieldCase
{
    // Shown as the trace when a case fails. `written` is the expected first field alone: the loop
    // adds the mark, the separator, the second field and the line end around it.
    const char *name;
    QString field;
    QByteArray written;
};

} // namespace

TEST(SpreadsheetCsv, QuotesAFieldOnlyWhenItHoldsTheSeparatorAQuoteOrALineEnd)
{
    const FieldCase cases[] = {
        {"plain", "ЦЕНТР", "ЦЕНТР"},
        {"decimal comma", "387,36", "387,36"},
        {"empty", "", ""},
        {"separator", "Киоск; вокзал", "\"Киоск; вокзал\""},
        {"quotes doubled", "\"Вечерка\"", "\"\"\"Вечерка\"\"\""},
        {"line feed", "Склад\nзапас", "\"Склад\nзапас\""},
        {"carriage return", "Склад\rзапас", "\"Склад\rзапас\""},
        {"spaces kept", "  Юг ", "  Юг "},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The second field shows that quoting one field leaves its neighbour bare, and that a row
        // ends in CR LF with no separator after its last field.
        EXPECT_EQ(spreadsheetCsv({{c.field, "x"}}).toStdString(), (bom + c.written + ";x\r\n").toStdString());
    }
}

TEST(SpreadsheetCsv, ATextASpreadsheetWouldRunAsAFormulaIsSetOffAndNumbersAreNot)
{
    // The apostrophe goes in first and quoting is judged afterwards: "\r=1+1" becomes "'\r=1+1"
    // and is then quoted for its CR, while "\t=1+1" gets the apostrophe alone. A leading minus is
    // let through only if the whole field is a number, so "-50" stays as it is and "-5\n" does
    // not.
    const FieldCase cases[] = {
        {"equals", "=HYPERLINK(\"http://x\";\"Вечерка\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"Вечерка\"\")\""},
        {"plus", "+7(495)123", "'+7(495)123"},
        {"minus text", "-А-17", "'-А-17"},
        {"minus formula", "-2+3", "'-2+3"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"tab", "\t=1+1", "'\t=1+1"},
        {"carriage return", "\r=1+1", "\"'\r=1+1\""},
        {"negative difference", "-50", "-50"},
        {"negative metres", "-12,50", "-12,50"},
        {"number with a line end after it", "-5\n", "\"'-5\n\""},
        {"formula sign inside", "А=Б", "А=Б"},
        {"apostrophe already", "'=1", "'=1"},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spreadsheetCsv({{c.field, "-1"}}).toStdString(), (bom + c.written + ";-1\r\n").toStdString());
    }
}

TEST(SpreadsheetCsv, WritesUtf8WithAByteOrderMarkAndARowPerLine)
{
    // The last row's empty field still gets its separator, "14.01.2026;", so both columns stay in
    // place.
    const QByteArray csv = spreadsheetCsv({{"Дата", "Пог. м"}, {"13.01.2026", "3873,59"}, {"14.01.2026", ""}});
    EXPECT_EQ(csv.toStdString(), "\xEF\xBB\xBF"
                                 "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0;\xD0\x9F\xD0\xBE\xD0\xB3. \xD0\xBC\r\n"
                                 "13.01.2026;3873,59\r\n"
                                 "14.01.2026;\r\n");
}

TEST(SpreadsheetCsv, NoRowsIsTheMarkAlone)
{
    EXPECT_EQ(spreadsheetCsv({}), bom);
}

} // namespace dravo
