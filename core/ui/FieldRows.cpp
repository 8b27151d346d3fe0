/*
 * Gives the field rows their names, captions, fitting edit box and colours. The edit box measures
 * text against its present font and width through its validator, so a resize or font change alters
 * what fits from then on.
 */
#include "core/ui/FieldRows.h"

#include "ctlaid/QtText.h"

#include <QStyle>
#include <QStyleOptionFrame>

QString FieldControlName(const char* rowName, int field) {
    const QString name = ToQString(rowName);
    // The row name must hold a "[": without one indexOf gives -1, left(0) is empty and field 3
    // would be named "3]".
    return name.left(name.indexOf('[') + 1) + QString::number(field) + "]";
}

WindowMarkedCheckBox* CreateFieldCheckBox(QWidget* window, int field) {
    auto* check = new WindowMarkedCheckBox(ToQString(FieldLabels[field]), window);
    check->setCheckable(true);
    return check;
}

FittingEdit::FittingEdit(QWidget* parent) : QLineEdit(parent) {
    // The validator is a child of this edit, so the captured pointer stays valid for as long as
    // the validator is used.
    setValidator(new OneLineValidator(this, [this](const QString& text) { return Fits(text); }));
}

bool FittingEdit::Fits(const QString& text) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
    // QLineEdit keeps this many pixels free on either side of its text.
    constexpr int TextInset = 2;
    // Contents 100 pixels wide leave 96 for the text, and a text of exactly 96 still fits.
    return fontMetrics().horizontalAdvance(text) <= contents.width() - 2 * TextInset;
}

QPalette FieldRowsPalette(const QPalette& base, ColourSetOf set) {
    QPalette p = ColouredPalette(
        base, set,
        {{QPalette::Window, ColourRole::Background}, {QPalette::Base, ColourRole::EditBackground}});
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Text, WindowColour(set, ColourRole::EditText));
        p.setColor(group, QPalette::WindowText, WindowColour(set, ColourRole::RadioAndCheck));
        p.setColor(group, QPalette::ButtonText, WindowColour(set, ColourRole::RadioAndCheck));
    }
    return p;
}
