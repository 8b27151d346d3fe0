#pragma once

// What the windows that choose fields and number them (the viewer, export, import) share: a row
// of controls for each field 1..28 in two halves, the check box that only the window marks, the
// boxes that take only what fits, the painted texts and the palette of their colour set.

#include "core/Configuration.h"
#include "core/ui/WindowKit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QRect>
#include <QString>

#include <span>

// Fields 1..15 stand in the left half, 16..28 in the right half, RightHalfShift further right;
// the row of field i is r = i (i <= 15) or i - 15, its top 26 + 22 r.
inline constexpr int FieldsInLeftHalf = 15;
inline constexpr int RightHalfShift = 280;
inline constexpr int FirstRowTop = 26;
inline constexpr int RowHeight = 22;

// The control of a field's row that row gives: the id id + field, its place in the field's row
// (the row's left is that of the left half), the Tab position tabStep * field + tabOrder.
template <typename Kind>
ControlRow<Kind> FieldControl(const ControlRow<Kind>& row, int field, int tabStep) {
    ControlRow<Kind> control = row;
    control.id += field;
    control.left += field <= FieldsInLeftHalf ? 0 : RightHalfShift;
    control.top =
        FirstRowTop + RowHeight * (field <= FieldsInLeftHalf ? field : field - FieldsInLeftHalf);
    control.tabOrder += tabStep * field;
    return control;
}

// Creates, kind after kind in order, the control of the row of that kind of rows for every field
// 1..28 (FieldControl with tabStep, the name FieldControlName gives): make(row, field) creates
// it. False after a control could not be created (the fatal box has then been shown).
template <typename Kind, typename Make>
bool CreateFieldRows(QWidget* window, std::span<const ControlRow<Kind>> rows,
                     std::span<const Kind> order, int tabStep, Make make, ControlMap& controls);

// A field control's object name: the row's name with the field's number in the brackets
// ("SetViewer_UseCol[I]" gives "SetViewer_UseCol[3]").
QString FieldControlName(const char* rowName, int field);

using WindowMarkedCheckBox = MarkedByWindow<QCheckBox>;

// The check box of a field's row, captioned with the field's label.
WindowMarkedCheckBox* CreateFieldCheckBox(QWidget* window, int field);

// A one-line edit box that does not scroll horizontally, so it takes only as many characters as
// fit its width.
class FittingEdit : public QLineEdit {
public:
    explicit FittingEdit(QWidget* parent);

    bool Fits(const QString& text) const;
};

// The painted texts of these windows are centred and wrapped.
inline constexpr int PaintedTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

// The window's palette in the set's colours: Background behind everything, entry boxes in Edit
// Text on Edit Background, check boxes and buttons in Radio & Check; disabled boxes keep the
// style's grey text.
QPalette FieldRowsPalette(const QPalette& base, ColourSetOf set);

template <typename Kind, typename Make>
bool CreateFieldRows(QWidget* window, std::span<const ControlRow<Kind>> rows,
                     std::span<const Kind> order, int tabStep, Make make, ControlMap& controls) {
    for (Kind kind : order) {
        for (const ControlRow<Kind>& row : rows) {
            if (row.kind != kind) {
                continue;
            }
            for (int field = 1; field <= FieldCount; ++field) {
                if (!SetUpControl(window, make(row, field), FieldControl(row, field, tabStep),
                                  controls, FieldControlName(row.name, field))) {
                    return false;
                }
            }
        }
    }
    return true;
}
