/*
 * Shows message boxes and beeps through Qt, and holds the pointer that decides which service
 * callers get. Show notes the window to return to, lets Ask build and run the box, and then
 * activates that window again. Ask turns the request into Qt's icon and buttons and the pressed
 * button back into an answer. The installed service is a plain global without a lock.
 */
#include "ctlaid/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

class QtMessageService : public MessageService {
public:
    // The kind of sound makes no difference: each one gives the same Qt beep.
    void Beep(BeepSound) override { QApplication::beep(); }

    MsgAnswer Show(const MessageRequest& request) override {
        // Without a window manager nobody gives the keyboard back when the box closes: the
        // window that owned it (or, for a box without an owner, the window that was active) is
        // activated again.
        const QPointer<QWidget> giveBack =
            request.owner != nullptr ? request.owner->window() : QApplication::activeWindow();
        const MsgAnswer answer = Ask(request);
        // The box runs its own event loop, in which the window can be hidden or destroyed; the
        // QPointer is null after destruction, so both cases are skipped.
        if (giveBack != nullptr && giveBack->isVisible()) {
            giveBack->activateWindow();
        }
        return answer;
    }

private:
    static MsgAnswer Ask(const MessageRequest& request) {
        QMessageBox box(request.owner);
        box.setText(request.text);
        // An empty title would show the program's name in its place; a blank shows none.
        box.setWindowTitle(request.caption.isEmpty() ? QStringLiteral(" ") : request.caption);
        switch (request.icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        QMessageBox::StandardButtons buttons;
        switch (request.buttons) {
        case MsgButtons::Ok:
            buttons = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(ToButton(request.defaultAnswer));
        // Task and System get no treatment of their own: both become application modal, as does a
        // box without an owner.
        if (request.modality != MsgModality::Application || request.owner == nullptr) {
            box.setWindowModality(Qt::ApplicationModal);
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        // Takes the Ok button. Escape in a box with a Cancel button arrives as Cancel above.
        default:
            return MsgAnswer::Ok;
        }
    }

    // The answer should be one of the box's buttons; Ok, the request's preset, names none in a
    // Yes/No box, and Qt then chooses the default itself.
    static QMessageBox::StandardButton ToButton(MsgAnswer answer) {
        switch (answer) {
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Ok:
            break;
        }
        return QMessageBox::Ok;
    }
};

QtMessageService& QtService() {
    static QtMessageService service;
    return service;
}

// Must outlive its time here: install nullptr or another service before destroying it.
MessageService* installed = nullptr;

} // namespace

// Decided anew at each call, so a reference kept by a caller does not follow a later installation.
MessageService& Messages() {
    return installed != nullptr ? *installed : QtService();
}

void InstallMessageService(MessageService* service) {
    installed = service;
}
