// "Задание…": the job's name and order number are one line each.
#include "operator/JobDialog.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace dravo {

namespace {

struct LineBreakCase
{
    const char *name;
    QString pasted;
    QString kept;
};

} // namespace

TEST(JobDialog, ALineBreakPastedOrKeptFromBeforeBecomesASpace)
{
    // CR LF becomes one space, not two, and a break at the end vanishes instead of leaving a space
    // behind. The last case makes sure that ordinary text passes unchanged.
    const LineBreakCase cases[] = {
        {"line feed", "А-17\nБ-2", "А-17 Б-2"},
        {"CR LF", "А-17\r\nБ-2", "А-17 Б-2"},
        {"carriage return", "А-17\rБ-2", "А-17 Б-2"},
        {"line separator", QStringLiteral("А-17\u2028Б-2"), "А-17 Б-2"},
        {"at the end", "А-17\n", "А-17"},
        {"none", "А-17 Б-2", "А-17 Б-2"},
    };
    for (const LineBreakCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept from an earlier version of the program.
        JobDialog kept(nullptr, {c.pasted, c.pasted});
        // Here the text comes in through the constructor, with no paste involved, so cleaning only
        // what is pasted would not be enough.
        EXPECT_EQ(kept.job(), (JobIdentity{c.kept, c.kept}));

        JobDialog dialog(nullptr, {});
        dialog.show();
        for (const char *field : {"jobName", "orderNumber"}) {
            auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(field));
            ASSERT_TRUE(edit);
            QApplication::clipboard()->setText(c.pasted);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            // Only \n and \r are looked for in the field itself; the line separator U+2028 is
            // covered by the comparison of job() after the loop.
            EXPECT_FALSE(edit->text().contains(u'\n') || edit->text().contains(u'\r')) << field;
        }
        EXPECT_EQ(dialog.job(), (JobIdentity{c.kept, c.kept}));
    }
}

} // namespace dravo
