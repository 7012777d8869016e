#pragma once

#include "journal/RunRecord.h"

#include <QString>

#include <utility>
#include <vector>

namespace dravo {

// A job's last session with the destination rows given (name, quantity) from the top, the
// rest of the ten unused.
inline RunRecord packingJob(const std::vector<std::pair<QString, QString>> &rows, const QString &bundleSize = "100")
{
    RunRecord run;
    run.press = QStringLiteral("Ротация 2");
    run.startedAt = QDateTime(QDate(2026, 3, 13), QTime(5, 40));
    run.jobName = QStringLiteral("Вечерний город");
    run.orderNumber = QStringLiteral("З-117");
    run.bundleSize = bundleSize;
    for (size_t row = 0; row < rows.size(); ++row) {
        run.rows[row].name = rows[row].first;
        run.rows[row].quantity = rows[row].second;
    }
    fillNumbersFromTexts(run);
    return run;
}

} // namespace dravo
