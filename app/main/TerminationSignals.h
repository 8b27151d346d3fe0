#pragma once

// SIGTERM and SIGINT end REELDEX within seconds, whatever it is doing: in order when the event
// loop answers (every window closed, the shut-down run), else, when the event loop is held up
// (a long command), by a watchdog that closes the databases and ends the process. The signals
// are caught by platform/TerminationSignals.

#include <chrono>
#include <functional>

class TerminationSignals {
public:
    // The event loop has this long to answer a signal, and the whole process this long to end.
    static constexpr std::chrono::seconds AnswerLimit{4};
    static constexpr std::chrono::seconds EndLimit{9};

    // Blocks both signals on this thread and catches them; made first, before the application
    // object, so that its threads (and the watchdog's) start with the signals blocked and the
    // handler runs on this thread once Listen lets them in.
    TerminationSignals();
    // The program's end is decided: a watchdog that is already ending the process finishes.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Once the application object exists: the event loop answers the signals from now on (one
    // that came before is answered at its first turn) through a notifier the application object
    // owns.
    void Listen();
    // From now on a signal that the event loop answers runs closeProgram, then the event loops
    // end.
    void Attach(std::function<void()> closeProgram);
    // A signal has come.
    bool Requested() const;

private:
    void Arrived();

    std::function<void()> closeProgram_;
};
