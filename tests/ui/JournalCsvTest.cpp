// CSV as Russian spreadsheet programs read it: byte-order mark, ';', CR LF, quoting.
#include "journal/JournalCsv.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QByteArray bom = "\xEF\xBB\xBF";

struct FieldCase
{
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
        // The second field x makes a separator follow the tested one, so a quote closed in the
        // wrong place shows. The field "Вечерка", quotes included, gets an outer pair and each
        // inner quote doubled, which makes three at either end.
        EXPECT_EQ(spreadsheetCsv({{c.field, "x"}}).toStdString(), (bom + c.written + ";x\r\n").toStdString());
    }
}

TEST(SpreadsheetCsv, WritesUtf8WithAByteOrderMarkAndARowPerLine)
{
    const QByteArray csv = spreadsheetCsv({{"Дата", "Пог. м"}, {"13.01.2026", "3873,59"}, {"14.01.2026", ""}});
    // The last row's second field is empty, yet its separator must stay, or the row would have one
    // column fewer than the header.
    EXPECT_EQ(csv.toStdString(), "\xEF\xBB\xBF"
                                 "\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0;\xD0\x9F\xD0\xBE\xD0\xB3. \xD0\xBC\r\n"
                                 "13.01.2026;3873,59\r\n"
                                 "14.01.2026;\r\n");
}

TEST(SpreadsheetCsv, NoRowsIsTheMarkAlone)
{
    // Not even a line end follows the mark.
    EXPECT_EQ(spreadsheetCsv({}), bom);
}
