// The history's table of a job split into sessions: one line for the job with its sessions
// under it, each copy counted once.
#include "accounting/JobSessions.h"
#include "history/HistoryFixture.h"
#include "history/RunsModel.h"
#include "support/QtPrinters.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace dravo {

// Feeds a fixture's run records to the model and compares the whole table as a view shows it,
// headers first, then checks which lines carry a text colour. The first job's line gathers four
// sessions, while the second job has one line of its own and no session lines.
TEST(HistoryOfJobs, AJobInSessionsIsOneLineWithItsSessionsUnderItAndEachCopyCountedOnce)
{
    RunsModel model;
    const QList<RunRecord> sessions = namedJobsWithWasteAndStops();
    model.setRuns(sessions, false);
    QTableView view;
    view.setModel(&model);
    // The job's line adds its sessions up: 300 + 250 + 250 + 200 = 1000 copies, and stops of
    // 0:01:30 + 1:01:05 = 1:02:35. Its duration is the span from 09:00 to 20:40, pauses included,
    // not the sum of the sessions' times. Waste is a share of each line's own count: 30 of 300 is
    // 10,0, 30 of 1000 is 3,0.
    const QList<QStringList> expected = {
        {"Дата", "Начало", "Длительность", "Тираж", "Отсчитано", "Разница", "Пог. м", "Кв. м", "Формат, см",
         "Окончание", "Направления", "Название", "Заказ", "Годные", "Годные, кв. м", "Отходы", "Отходы, кв. м",
         "Отходы, %", "Простои"},
        {"13.01.2026", "09:00", "11:40:00", "1000", "1000", "0", "390,00", "330,00", "84", "оператор", "ЦЕНТР, СЕВЕР", "", "",
         "970", "320,10", "30", "9,90", "3,0", "1:02:35"},
        {"   └ 13.01.2026", "09:00", "0:20:00", "", "300", "", "117,00", "99,00", "", "оператор", "", "", "",
         "270", "89,10", "30", "9,90", "10,0", "0:00:00"},
        {"   └ 13.01.2026", "09:25", "0:15:00", "", "250", "", "97,50", "82,50", "", "потеря связи", "", "", "",
         "250", "82,50", "0", "0,00", "0,0", "0:01:30"},
        {"   └ 13.01.2026", "19:50", "0:20:00", "", "250", "", "97,50", "82,50", "", "закрытие программы", "", "", "",
         "250", "82,50", "0", "0,00", "0,0", "0:00:00"},
        {"   └ 13.01.2026", "20:30", "0:10:00", "", "200", "", "78,00", "66,00", "", "оператор", "", "", "",
         "200", "66,00", "0", "0,00", "0,0", "1:01:05"},
        {"13.01.2026", "21:00", "1:00:00", "2000", "2000", "0", "780,00", "660,00", "84", "оператор", "ЮГ", "Вечерка",
         "А-17", "2000", "660,00", "0", "0,00", "0,0", "0:00:00"},
    };
    EXPECT_EQ(shownTable(view), expected);
    // Session lines must have a colour of their own and job lines none.
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.index(row, 0).data(Qt::ForegroundRole).isValid(), model.line(row).isSession()) << row;
}

} // namespace dravo
