#pragma once

// The application object of REELDEX and SETUP, made only once the program knows that its windows
// can be shown somewhere.

#include <QApplication>

#include <memory>
#include <string_view>

// The application object, or nullptr when there is no desktop session to show windows in
// (neither DISPLAY nor WAYLAND_DISPLAY, and no other platform chosen with QT_QPA_PLATFORM or
// -platform): program then says so on standard error with the line that runs it under a virtual
// X server, and ends with exit code 1. When the platform fails while the object is made (an X
// server that refuses the connection, or none there), program says in one message which display
// failed and the process ends with exit code 1 instead of aborting.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, std::string_view program);
