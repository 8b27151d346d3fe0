#include "editing/ui/GetOscars.h"
#include "core/ui/WindowKinds.h"

#include "core/app/Program.h"
#include "core/Configuration.h"
#include "ctlaid/CtlAid.h"
#include "editing/PickLists.h"
#include "platform/TextEncoding.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <memory>
#include <string>

namespace {

// --- The window's layout and texts -----------------------------------------------------------

constexpr const char* WindowName = "GetOscars";
constexpr int WindowWidth = 240;
constexpr int ClientHeight = 350;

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

struct ControlSpec {
    int id;
    const char* name;
    Kind kind;
    const char* caption;
    int left, top, width, height;
    int fontHeight; // Arial bold
    int tab;
};

// In the order of their ids, which is the order of creation.
constexpr ControlSpec Controls[] = {
    {1, "GetOscars_OscarBox", Kind::List, "", 9, 8, 220, 294, 12, 1},
    {2, "GetOscars_OK", Kind::Ok, "OK", 30, 309, 77, 34, 16, 2},
    {3, "GetOscars_Cancel", Kind::Cancel, "Cancel", 130, 309, 77, 34, 16, 3},
};

// The Oscar boxes of the input window hold at most this many characters.
constexpr std::size_t OscarTextCapacity = 110;
constexpr const char* Separator = ", ";
constexpr std::size_t SeparatorLength = 2;

QColor EditWindowColour(ColourRole role) {
    const Colour c = Config().colourSets[ColourSetOf::EditWindow][role];
    return QColor(c.r, c.g, c.b);
}

class GetOscarsWindow : public QWidget {
public:
    GetOscarsWindow(QWidget* inputWindow, QLineEdit* target, OscarTarget which);

    // False when a control could not be created (the fatal report has been shown).
    bool Created() const { return created_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool CreateControls();
    void Ok();

    QPointer<QWidget> inputWindow_;
    QPointer<QLineEdit> target_;
    QListWidget* oscarBox_ = nullptr;
    bool created_ = false;
};

GetOscarsWindow::GetOscarsWindow(QWidget* inputWindow, QLineEdit* target, OscarTarget which)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      inputWindow_(inputWindow), target_(target) {
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    for (const TargetSpec& spec : Targets) {
        if (spec.target == which) {
            setWindowTitle(spec.title);
            move(spec.position);
        }
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, EditWindowColour(ColourRole::Background));
    p.setColor(QPalette::ButtonText, EditWindowColour(ColourRole::RadioAndCheck));
    setPalette(p);
    setFixedSize(WindowWidth, ClientHeight);

    if (!CreateControls()) {
        return;
    }
    if (inputWindow_ != nullptr) {
        inputWindow_->setEnabled(false);
    }
    // Nothing is selected: the picker does not read what the target box holds.
    for (const std::string& entry : PickLists(PickListId::Oscar).entries) {
        CaAddItem(oscarBox_, entry);
    }
    oscarBox_->setFocus();
    created_ = true;
}

bool GetOscarsWindow::CreateControls() {
    for (const ControlSpec& spec : Controls) {
        QWidget* control = nullptr;
        if (spec.kind == Kind::List) {
            oscarBox_ = new QListWidget(this);
            oscarBox_->setSortingEnabled(true);
            oscarBox_->setSelectionMode(QAbstractItemView::MultiSelection);
            oscarBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            control = oscarBox_;
        } else {
            auto* button = new QPushButton(QString::fromUtf8(spec.caption), this);
            button->setAutoDefault(false);
            button->installEventFilter(this);
            if (spec.kind == Kind::Ok) {
                connect(button, &QPushButton::clicked, this, [this] { Ok(); });
            } else {
                connect(button, &QPushButton::clicked, this, [this] { CaCloseWindow(this); });
            }
            control = button;
        }
        if (!CreatedOrFatal(control, spec.name)) {
            return false;
        }
        control->setObjectName(spec.name);
        control->setFont(ArialBold(spec.fontHeight));
        control->setGeometry(spec.left, spec.top, spec.width, spec.height);
        CaSetTabOrder(control, spec.tab);
    }
    return true;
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

bool GetOscarsWindow::eventFilter(QObject* watched, QEvent* event) {
    CaClickOnEnter(watched, event);
    return QWidget::eventFilter(watched, event);
}

void GetOscarsWindow::closeEvent(QCloseEvent* event) {
    if (inputWindow_ != nullptr) {
        inputWindow_->setEnabled(true);
        inputWindow_->activateWindow();
    }
    event->accept();
}

} // namespace

QWidget* OpenGetOscars(QWidget* inputWindow, QLineEdit* target, OscarTarget which) {
    auto window = std::make_unique<GetOscarsWindow>(inputWindow, target, which);
    if (!WindowCreatedOrFatal(window.get(), "GetOscars") || !window->Created()) {
        return nullptr;
    }
    // Deleted when it closes, or with the input window.
    GetOscarsWindow* shown = window.release();
    CaAttachToOpener(shown, inputWindow);
    shown->show();
    shown->activateWindow();
    shown->repaint();
    return shown;
}
