/*
 * Refills the form's destination selectors from a text file in its data folder, either
 * unconditionally or only when that path is an existing regular file.
 */
#include "destinations/DestinationsList.h"

#include "controls/TComboBox.h"
#include "storage/DataFolder.h"
#include "storage/TextFile.h"
#include "ui/MainUnit.h"

#include <QFileInfo>

void reloadDestinationSelectors(TForm1 &form)
{
    const QString path = destinationsPath(form.dataFolder());
    for (TComboBox *selector : form.RowSelector)
        selector->SetItems(readLines(path));
}

void reloadSelectorsIfFileExists(TForm1 &form)
{
    if (QFileInfo(destinationsPath(form.dataFolder())).isFile())
        reloadDestinationSelectors(form);
}
