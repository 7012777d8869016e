/*
 * Fills the destination selectors with the lines of one text file, either unconditionally or only
 * when that file is there.
 */
#include "operator/DestinationSelectors.h"

#include "controls/Selector.h"
#include "storage/TextFile.h"

#include <QFileInfo>

namespace dravo {

DestinationSelectors::DestinationSelectors(const std::array<Selector *, destinationRowCount> &selectors,
                                           QString file)
    : m_selectors(selectors), m_file(std::move(file))
{
}

void DestinationSelectors::reload()
{
    for (Selector *selector : m_selectors)
        selector->setItems(readLines(m_file));
}

void DestinationSelectors::reloadIfFileExists()
{
    // False for a folder of that name as well as for a missing file.
    if (QFileInfo(m_file).isFile())
        reload();
}

} // namespace dravo
