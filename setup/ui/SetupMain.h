#pragma once

// SETUP's process: SIGTERM and SIGINT caught from its first moment, the main window over the
// command file of the current directory, the event loop.
//
// A signal during an installation stops it at the next block of the file being copied (or
// before the next step): that file's temporary copy is removed, so the destination holds the old
// file or none, and SETUP ends. A signal at any other time ends SETUP at once. A message box open
// at that moment is closed. SETUP then ends with exit code 1, as it does when its main window
// closes at once (no command file, an error in it).

#include <functional>

class QWidget;

// Entry of the setup program. opened: called with the main window once it is shown.
int SetupMain(int argc, char** argv, const std::function<void(QWidget* mainWindow)>& opened = {});
