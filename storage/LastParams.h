#pragma once

#include <QString>

namespace dravo {

class DataFolder;

// The settings controls of the main window, as the last-parameters file sees them.
class LastParamsTarget
{
public:
    virtual ~LastParamsTarget() = default;
    virtual bool keepLastRun() const = 0;
    virtual void setKeepLastRun(bool) = 0;
    virtual QString runText() const = 0;
    virtual void setRunText(const QString &) = 0; // raises the run field's change event
    virtual int bundleSizeIndex() const = 0;
    virtual void setBundleSizeIndex(int) = 0; // out of range → no item chosen (-1)
    virtual bool com1Checked() const = 0;
    virtual void setCom1Checked(bool) = 0;
    virtual bool com2Checked() const = 0;
    virtual void setCom2Checked(bool) = 0;
    virtual int formatIndex() const = 0;
    virtual void setFormatIndex(int) = 0;
};

// The file lastparams.ini in the data folder holds six lines: keep-last-run, run text,
// bundle-size position, COM1 chosen, COM2 chosen, format position.

// Ensures the data folder, then applies the file line by line; when there is no file,
// applies the defaults and writes them as a new file. A damaged file stops at the first
// bad line with what came before it already applied.
void loadLastParams(const DataFolder &dataFolder, LastParamsTarget &window);

// Writes the current settings over the file's first six lines, keeping any lines after them.
// Does nothing when there is no file.
void saveLastParams(const DataFolder &dataFolder, const LastParamsTarget &window);

} // namespace dravo
