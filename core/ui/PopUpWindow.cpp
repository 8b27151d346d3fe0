#include "core/ui/PopUpWindow.h"

#include "ctlaid/CtlAid.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMainWindow>

namespace {

// The window and its client area: an update of a main window alone leaves its central widget as
// it was.
void RepaintCompletely(QWidget* window) {
    window->update();
    if (auto* main = qobject_cast<QMainWindow*>(window); main != nullptr && main->centralWidget()) {
        main->centralWidget()->update();
    }
}

} // namespace

PopUpWindow::PopUpWindow(QWidget* opener, OpenerWhileOpen whileOpen, const char* name,
                         Qt::WindowFlags flags, std::span<const AltKey> altKeys, EnterPresses enter)
    : QWidget(whileOpen == OpenerWhileOpen::Enabled ? opener : nullptr, flags),
      keys_(controls_, altKeys, enter), opener_(opener), whileOpen_(whileOpen) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
}

void PopUpWindow::Open() {
    if (opener_ != nullptr && whileOpen_ == OpenerWhileOpen::Disabled) {
        opener_->setEnabled(false);
        CaAttachToOpener(this, opener_);
    }
    show();
    activateWindow();
    repaint();
}

bool PopUpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (const std::optional<bool> taken = keys_.Apply(watched, event)) {
        return *taken;
    }
    return QWidget::eventFilter(watched, event);
}

void PopUpWindow::closeEvent(QCloseEvent* event) {
    if (RefuseCloseWhileDisabled(this, event)) {
        return;
    }
    Closing();
    if (opener_ != nullptr && whileOpen_ == OpenerWhileOpen::Disabled) {
        opener_->setEnabled(true);
    } else if (opener_ != nullptr) {
        RepaintCompletely(opener_);
    }
    closing_ = true;
    event->accept();
}

void PopUpWindow::hideEvent(QHideEvent* event) {
    // Activated only now: while the pop-up was still shown, the window system would give the
    // keyboard back to it, or to no window, once it went.
    if (closing_ && opener_ != nullptr && opener_->isVisible()) {
        opener_->activateWindow();
    }
    QWidget::hideEvent(event);
}
