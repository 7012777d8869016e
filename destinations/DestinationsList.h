#pragma once

class TForm1;

// Fills all ten destination selectors from the destinations file, each from a read of its
// own; every selector ends without a choice and no change event runs.
void reloadDestinationSelectors(TForm1 &form);

// The reload, run only while the destinations file exists (at start-up and after every
// change in the dialog); without a file the selectors keep what they hold.
void reloadSelectorsIfFileExists(TForm1 &form);
