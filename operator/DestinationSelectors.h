#pragma once

#include "run/RunModel.h"

#include <array>

#include <QString>

namespace dravo {

// The ten destination selectors and the destinations file they offer the names of.
class DestinationSelectors
{
public:
    DestinationSelectors(const std::array<Selector *, destinationRowCount> &selectors, QString file);

    // Fills every selector from a read of the file of its own, row by row; each ends
    // without a choice and no change event runs. A failed read leaves that selector and
    // the ones after it as they were.
    void reload();
    // The reload, run only while the file exists (at start-up and after every change in
    // the dialog); without a file the selectors keep what they hold.
    void reloadIfFileExists();

private:
    std::array<Selector *, destinationRowCount> m_selectors;
    QString m_file;
};

} // namespace dravo
