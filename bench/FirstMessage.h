#pragma once

// The message service of the benchmarks that time a window's work up to its message.

#include "ctlaid/MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>

// Ends the run at the first message box, noting when it came (seconds since clock started) and
// its text.
class FirstMessage : public MessageService {
public:
    void Beep(BeepSound) override {}
    MsgAnswer Show(const MessageRequest& request) override {
        seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        text = request.text.toStdString();
        QCoreApplication::exit(0);
        return MsgAnswer::Ok;
    }
    QElapsedTimer clock;
    double seconds = 0;
    std::string text;
};
