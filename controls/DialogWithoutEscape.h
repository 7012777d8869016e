#pragma once

#include <QDialog>

namespace dravo {

// A dialog Escape does not close: its layout gives no button that key, so it closes only
// by its own close button or the title bar.
class DialogWithoutEscape : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace dravo
