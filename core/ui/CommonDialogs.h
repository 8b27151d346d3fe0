#pragma once

// The program's standard dialogs, each filled the same way every time and owned by the calling
// window, through the dialog service. A cancel gives nothing and changes nothing.

#include <QString>

#include <optional>

class QColor;
class QFont;
class QWidget;

// Both file dialogs offer "Text Files (*.txt)" (chosen at first), "Comma-separated Files (*.csv)"
// and "All Files (*)"; a name typed without a suffix gets the chosen filter's (".txt" under
// "All Files").

// "Import List": an existing text file.
std::optional<QString> ChooseImportFile(QWidget* owner);

// A text file to write, under the given title (export, a report sent to a file); replacing an
// existing file is asked first.
std::optional<QString> ChooseOutputFile(QWidget* owner, const QString& title);

// A PDF file to write, under the given title ("PDF Files (*.pdf)" first, "All Files (*.*)"); a
// name typed without a suffix gets ".pdf"; replacing an existing file is asked first.
std::optional<QString> ChoosePdfFile(QWidget* owner, const QString& title);

// A backup of the collection ("Reelvault Backups (*.rvb)" first, "All Files (*.*)"): one to write
// (save: a name typed without a suffix gets ".rvb", replacing a file is asked first) or one that
// exists.
std::optional<QString> ChooseBackupFile(QWidget* owner, const QString& title, bool save);

// A font, starting from font: scalable fonts only, the size held at pointSize points, so that the
// user chooses the face and the style but not the size.
std::optional<QFont> ChooseFontDialog(QWidget* owner, const QFont& font, int pointSize);

// A colour, starting from colour; the 16 custom colours of the configuration are the dialog's
// custom table, and what the user does to them is stored back in the configuration record.
std::optional<QColor> ChooseColourDialog(QWidget* owner, const QColor& colour);
