#pragma once

#include <string>
#include <vector>

namespace engine {

// Problems found while reading a scene file. Each names where: the file, the object path and
// the field, and the JSON line where it can.
struct LoadIssues {
    std::string file;
    std::vector<std::string> errors;

    void add(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    bool ok() const { return errors.empty(); }
};

} // namespace engine
