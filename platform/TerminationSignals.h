#pragma once

// SIGTERM and SIGINT caught, so that a program can end in order instead of by the signal's
// default action: each signal that comes sets a flag and puts a byte into a descriptor that an
// event loop watches.

// Catches both signals from now on; later calls do nothing. Called first thing in a program, so
// that no signal finds it without a handler.
void CatchTerminationSignals();

// True once either signal has come.
bool TerminationRequested();

// Readable while signals have come that TakeTerminationSignals has not taken; -1 when it could
// not be made (the flag is still set).
int TerminationSignalDescriptor();

// Reads the bytes of the signals that came, so that the descriptor is no longer readable.
void TakeTerminationSignals();
