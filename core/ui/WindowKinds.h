#pragma once

// The registry of window kinds, filled in a fixed order at start-up, and the checks that a
// window or control was created. Tests make a kind's registration or a creation fail by its name.

#include <string>
#include <string_view>
#include <vector>

class QWidget;

void InjectCreationFailure(std::string_view name);
void ClearCreationFailures();

// Registers the window kinds in their order; false after a registration failed (the fatal box
// has then been shown and the program ended).
bool RegisterWindowKinds();
// The window kinds in registration order.
const std::vector<std::string>& RegisteredWindowKinds();

// For a control just created: true, or the fatal box "Error creating window "NAME"" and false.
bool CreatedOrFatal(QWidget* control, const char* name);
// For a window just created: true, or the fatal box "Could not create window "NAME"" and false.
bool WindowCreatedOrFatal(QWidget* window, const char* name);
