#pragma once

class TForm1;

// Fills all ten destination selectors from the destinations file, each from a read of its
// own; every selector ends without a choice and no change event runs.
void reloadDestinationSelectors(TForm1 &form);

// The start-up load: the selectors stay empty while there is no file.
void loadDestinationSelectors(TForm1 &form);
