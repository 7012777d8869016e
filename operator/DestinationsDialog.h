#pragma once

#include "controls/DialogWithoutEscape.h"
#include "destinations/DestinationNames.h"

class QPushButton;

namespace dravo {

class DestinationSelectors;
class NamesList;
class TextField;

// The destination list dialog: its names list is the master copy of the destinations
// file, and every change is written whole and reloaded into the ten selectors.
class DestinationsDialog : public DialogWithoutEscape
{
public:
    DestinationsDialog(QWidget *parent, DestinationNames names, DestinationSelectors &selectors);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadNames();
    void addName();
    void deleteSelectedNames();
    void recoverUnreadNames();

    DestinationNames m_names;
    DestinationSelectors &m_selectors;
    NamesList *m_namesList;
    TextField *m_nameField;
};

} // namespace dravo
