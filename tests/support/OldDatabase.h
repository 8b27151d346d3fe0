#pragma once

// Databases of the previous program version, as the conversion finds them in the program
// directory: the old schema REELDEX.SC (tests/conversion/fixtures) and its table RDEX, written
// through the engine.

#include <filesystem>
#include <functional>
#include <string>

// Writes REELDEX.SC into dir and the table RDEX holding count videos, the i-th (from 0) from the
// record assignment string record(i), in one batch. False when a step fails (RbLastError says
// why).
bool WriteOldDatabase(const std::filesystem::path& dir, int count,
                      const std::function<std::string(int)>& record);
