#pragma once

// Figures of a process from its files in /proc.

#include <fstream>
#include <string>

// The number of a line "name: number ..." of a /proc file (kB in smaps_rollup, bytes in io);
// 0 when the file or the line is not there.
inline long long ProcValue(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            return std::stoll(line.substr(name.size() + 1));
        }
    }
    return 0;
}

// The private memory of a process in kB (its /proc directory given): its anonymous pages (heap,
// stacks, its libraries' data), without the pages of the files it maps, such as the database's,
// which the system may drop at any time (and which count as dirty while another writer's data is
// not yet on the disk).
inline long long PrivateKb(const std::string& proc) {
    return ProcValue(proc + "/smaps_rollup", "Anonymous");
}
