#pragma once

// A set of files of a directory replaced in one step (a whole collection put back from a backup).
// The new files are first written into the directory's staging directory; then a journal naming
// every file the step puts in place or removes is written, and that write is the moment the step
// happens: a crash before it leaves the old files as they were, and after it
// FinishReplacingFiles, run before the files are next used, completes the step. So the directory
// holds either the old set or the new one, whole.

#include <filesystem>
#include <string>
#include <vector>

// Where the new files are written before they replace the old: "REPLACE.NEW" in dir.
std::filesystem::path StagingDirectory(const std::filesystem::path& dir);

// Makes the staging directory afresh and empty; false with the reason when it cannot be made.
bool BeginStaging(const std::filesystem::path& dir, std::string& error);

// Puts the new files in place: every name (a plain file name of dir) that the staging directory
// holds replaces its file in dir, every other name is removed from dir. The staging directory is
// gone afterwards. False with the reason when the journal cannot be written (nothing has changed
// then); once it is written, what a failure leaves undone FinishReplacingFiles does.
bool ReplaceFilesFromStaging(const std::filesystem::path& dir,
                             const std::vector<std::string>& names, std::string& error);

// Completes a replacement that a crash interrupted after its journal was written, or removes the
// staging directory of one interrupted before; nothing when neither is there.
void FinishReplacingFiles(const std::filesystem::path& dir);

// Removes the staging directory and what it holds (a replacement given up).
void DiscardStaging(const std::filesystem::path& dir);
