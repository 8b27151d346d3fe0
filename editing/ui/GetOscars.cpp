#include "editing/ui/GetOscars.h"

#include "core/ui/PopUpWindow.h"
#include "ctlaid/CtlAid.h"
#include "ctlaid/QtText.h"
#include "editing/PickLists.h"
#include "platform/TextEncoding.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <string>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "GetOscars";
// The outer width and the client height; the frame's top-left corner depends on the target.
constexpr QSize WindowSize{240, 350};

struct TargetSpec {
    OscarTarget target;
    const char* title;
    QPoint position;
};

constexpr TargetSpec Targets[] = {
    {OscarTarget::Nominations, "Oscar Nominations", {50, 10}},
    {OscarTarget::Awards, "Oscar Awards", {50, 50}},
};

enum class Kind { List, Ok, Cancel };

// In the order of their ids, which is the order of creation.
constexpr ControlRow<Kind> Controls[] = {
    {1, "GetOscars_OscarBox", Kind::List, "", 9, 8, 220, 294, 1, 12},
    {2, "GetOscars_OK", Kind::Ok, "OK", 30, 309, 77, 34, 2, 16},
    {3, "GetOscars_Cancel", Kind::Cancel, "Cancel", 130, 309, 77, 34, 3, 16},
};
constexpr ColourSetOf Colours = ColourSetOf::EditWindow;

// The Oscar boxes of the input window hold at most this many characters.
constexpr std::size_t OscarTextCapacity = 110;
constexpr const char* Separator = ", ";
constexpr std::size_t SeparatorLength = 2;

class GetOscarsWindow : public PopUpWindow {
public:
    GetOscarsWindow(QWidget* inputWindow, QLineEdit* target, OscarTarget which);

private:
    QWidget* CreateControl(const ControlRow<Kind>& row);
    void Ok();

    QPointer<QLineEdit> target_;
    QListWidget* oscarBox_ = nullptr;
};

GetOscarsWindow::GetOscarsWindow(QWidget* inputWindow, QLineEdit* target, OscarTarget which)
    : PopUpWindow(inputWindow, OpenerWhileOpen::Disabled, WindowName,
                  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint),
      target_(target) {
    for (const TargetSpec& spec : Targets) {
        if (spec.target == which) {
            setWindowTitle(spec.title);
            PlaceWindow(this, QRect(spec.position, WindowSize), WindowSizeKind::FixedClientHeight);
        }
    }
    setPalette(ColouredPalette(palette(), Colours,
                               {{QPalette::Window, ColourRole::Background},
                                {QPalette::ButtonText, ColourRole::RadioAndCheck}}));

    if (!CreateControls(
            this, Controls, {}, [this](const ControlRow<Kind>& row) { return CreateControl(row); },
            controls_)) {
        return;
    }
    // Nothing is selected: the picker does not read what the target box holds.
    for (const std::string& entry : PickLists(PickListId::Oscar).entries) {
        CaAddItem(oscarBox_, entry);
    }
    oscarBox_->setFocus();
    SetCreated(true);
}

QWidget* GetOscarsWindow::CreateControl(const ControlRow<Kind>& row) {
    if (row.kind == Kind::List) {
        oscarBox_ = new QListWidget(this);
        oscarBox_->setSortingEnabled(true);
        oscarBox_->setSelectionMode(QAbstractItemView::MultiSelection);
        oscarBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return oscarBox_;
    }
    auto* button = new QPushButton(ToQString(row.caption), this);
    button->setAutoDefault(false);
    if (row.kind == Kind::Ok) {
        connect(button, &QPushButton::clicked, this, [this] { Ok(); });
    } else {
        connect(button, &QPushButton::clicked, this, [this] { CaCloseWindow(this); });
    }
    return button;
}

void GetOscarsWindow::Ok() {
    // The selected categories in the list's sorted order, joined by ", "; the first one that
    // takes the text beyond the box's capacity is cut there and ends the list.
    std::string text;
    for (int position = 0; position < CaGetItemCount(oscarBox_); ++position) {
        if (!oscarBox_->item(position)->isSelected()) {
            continue;
        }
        text += CaGetItemText(oscarBox_, position) + Separator;
        if (CountChars(text) > OscarTextCapacity) {
            text = CutToChars(text.substr(0, text.size() - SeparatorLength), OscarTextCapacity);
            CaSetText(target_, text);
            CaCloseWindow(this);
            return;
        }
    }
    if (!text.empty()) {
        text.resize(text.size() - SeparatorLength);
    }
    CaSetText(target_, text);
    CaCloseWindow(this);
}

} // namespace

QWidget* OpenGetOscars(QWidget* inputWindow, QLineEdit* target, OscarTarget which) {
    return OpenPopUp<GetOscarsWindow>(WindowName, inputWindow, target, which);
}
