#pragma once

// The pop-up windows' contract with the window that opens them.
//
// Most pop-ups disable their opener while they are open. Such a pop-up has no Qt parent (a
// disabled parent would disable its children): it stays above its opener and is deleted with it
// (CaAttachToOpener); closing enables the opener again, and once the pop-up is hidden the opener
// is activated, so that it has the keyboard again (every pop-up does that). A pop-up
// that leaves its opener enabled is the opener's Qt child, so it is disabled with the opener
// while another pop-up holds the opener disabled, and it asks the opener to repaint completely
// when it closes. Every pop-up deletes itself when it closes,
// and a window disabled by its pop-up refuses to close, so that the window manager's close
// button cannot throw away what the pop-up or the window holds.

#include "core/ui/WindowKinds.h"
#include "core/ui/WindowKit.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <span>
#include <utility>

enum class OpenerWhileOpen { Disabled, Enabled };

class PopUpWindow : public QWidget {
public:
    // False when a control could not be created (the fatal box has then been shown).
    bool Created() const { return created_; }

    // Disables the opener when the window asks for it, attaches the window to it and shows it.
    void Open();

protected:
    // name: the object name; altKeys and enter: the window's key rules (KeyRules).
    PopUpWindow(QWidget* opener, OpenerWhileOpen whileOpen, const char* name, Qt::WindowFlags flags,
                std::span<const AltKey> altKeys = {},
                EnterPresses enter = EnterPresses::PushButtons);

    QWidget* Opener() const { return opener_; }
    // The window's control with the id, and the same as a button (nullptr when it is none).
    QWidget* Control(int id) const { return controls_.Get(id); }
    QAbstractButton* ButtonOf(int id) const { return controls_.Button(id); }
    void SetCreated(bool created) { created_ = created; }

    // The window's own work when it closes, before the opener takes the focus again.
    virtual void Closing() {}

    // Applies the key rules; a window that handles more keys overrides it and calls it first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ControlMap controls_;
    KeyRules keys_;

private:
    QPointer<QWidget> opener_;
    OpenerWhileOpen whileOpen_;
    bool created_ = false;
    bool closing_ = false;
};

// Makes a pop-up (new Window(args...)) and opens it; nullptr, with the fatal box shown and
// nothing left over, when it or one of its controls could not be created. kind is the window's
// name in the fatal box.
template <typename Window, typename... Args>
Window* OpenPopUp(const char* kind, Args&&... args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    if (!WindowCreatedOrFatal(window.get(), kind) || !window->Created()) {
        return nullptr;
    }
    // Deleted when it closes, or with its opener.
    Window* shown = window.release();
    shown->Open();
    return shown;
}

// As OpenPopUp for a window of which at most one is open: while one is, it is brought forward
// and returned.
template <typename Window, typename... Args>
Window* OpenOnce(const char* kind, Args&&... args) {
    // A closed window is hidden until its deletion.
    static QPointer<Window> open;
    if (open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    open = OpenPopUp<Window>(kind, std::forward<Args>(args)...);
    return open;
}
