#pragma once

// The font dialog: a face among the installed fonts (scalable ones only, when asked), one of its
// styles, and the one size the request allows (the only size offered), with a sample of the
// choice. It opens on the request's font: its family as fontconfig's match gives it (a face that
// is not installed opens on the family that stands in for it) and the style nearest its weight
// and slant.

#include "ctlaid/DialogRequests.h"

#include <QDialog>
#include <QFont>

class QLabel;
class QListWidget;

class FontChooser : public QDialog {
public:
    explicit FontChooser(const FontDialogRequest& request);

    // The face and style chosen, at the request's size.
    QFont SelectedFont() const;

private:
    void FillStyles(const QFont& wanted);
    void ShowSample();

    QListWidget* families_;
    QListWidget* styles_;
    QListWidget* sizes_;
    QLabel* sample_;
    int pointSize_;
};
