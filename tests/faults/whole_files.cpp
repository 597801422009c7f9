// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/whole_files.h"

#include <cstdio>

#include "engine/rename_plan.h"

namespace faults {

using testing_support::Contents;

// Checks both ways: the first loop looks for bytes that went missing, the second for entries that
// should not be there. A half-written copy next to an intact original loses nothing, so only the
// second loop reports it.
std::vector<std::string> wholenessProblems(const Contents& before, const Renames& renames,
                                           const Contents& after) {
    std::vector<std::string> problems;
    for (const auto& [name, bytes] : before) {
        // A file of the folder that is not being renamed has no entry here, so only its old name
        // counts for it.
        const auto renamed = renames.find(name);
        const bool kept = after.contains(name) && after.at(name) == bytes;
        const bool moved = renamed != renames.end() && after.contains(renamed->second) &&
                           after.at(renamed->second) == bytes;
        if (!kept && !moved) {
            problems.push_back("the bytes of " + printable(name) + " are lost");
        }
    }
    for (const auto& [name, bytes] : after) {
        bool allowed = before.contains(name) && before.at(name) == bytes;
        // A name can be one file's old name and another's new one, so every rename is tried. With
        // 2.jpg holding "two" and b.jpg to become 2.jpg, that entry may hold either file's bytes,
        // but not a mix. A selected name that is not in the folder has no bytes to compare, hence
        // the contains test before at().
        for (const auto& [oldName, newName] : renames) {
            allowed = allowed ||
                      (newName == name && before.contains(oldName) && before.at(oldName) == bytes);
        }
        if (!allowed) {
            problems.push_back(printable(name) + " (" + std::to_string(bytes.size()) +
                               " bytes) is no whole file that may be there");
        }
    }
    return problems;
}

std::vector<std::string> wholenessProblemsWithParking(const Contents& before,
                                                      const Renames& renames,
                                                      const Contents& after) {
    const std::string temporary = engine::kTemporaryPrefix;
    std::vector<std::string> found;
    // Every file of `before` needs an entry in `renames` here, unlike in wholenessProblems: at()
    // throws for a name without one.
    auto mayHold = [&](const std::string& oldName, const std::string& name) {
        return name == oldName || name == renames.at(oldName) || name == temporary + oldName;
    };
    for (const auto& [oldName, bytes] : before) {
        bool whole = false;
        for (const auto& [name, held] : after) {
            whole = whole || (held == bytes && mayHold(oldName, name));
        }
        if (!whole) {
            found.push_back("the bytes of " + printable(oldName) + " are lost");
        }
    }
    // Counted apart from the check of the bytes, since two parked files could each be whole and
    // still break the limit of one.
    int temporaries = 0;
    for (const auto& [name, held] : after) {
        temporaries += name.starts_with(temporary) ? 1 : 0;
        bool allowed = false;
        for (const auto& [oldName, bytes] : before) {
            allowed = allowed || (held == bytes && mayHold(oldName, name));
        }
        if (!allowed) {
            found.push_back(printable(name) + " (" + std::to_string(held.size()) +
                            " bytes) is no whole file that may be there");
        }
    }
    if (temporaries > 1) {
        found.push_back(std::to_string(temporaries) + " temporary names at once");
    }
    return found;
}

std::vector<std::string> namesNumbered(const char* format, int first, int count) {
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) {
        char name[32];
        // The buffer holds 31 characters and the terminator; snprintf cuts a longer name short.
        std::snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    return names;
}

Renames numberedRenames(const std::vector<std::string>& names, int first, const std::string& before,
                        const std::string& extension) {
    Renames renames;
    int number = first;
    for (const std::string& name : names) {
        // The number moves on for each list entry, so a.jpg and b.jpg from 1 with "n" and "dat"
        // give n1.dat and n2.dat. A name listed twice keeps its later number.
        renames[name] = before + std::to_string(number++) + "." + extension;
    }
    return renames;
}

testing_support::Contents contentsAfterFirst(const testing_support::Contents& before,
                                             const std::vector<std::string>& names, size_t done,
                                             bool keep) {
    testing_support::Contents expected;
    // With a.jpg and b.jpg, one done and `keep` false, this gives 1.jpg with the bytes of a.jpg,
    // and b.jpg. Only files in `names` appear in the result, and each must be in `before`, or at()
    // throws.
    for (size_t i = 0; i < names.size(); ++i) {
        if (i < done) {
            expected[std::to_string(i + 1) + ".jpg"] = before.at(names[i]);
        }
        if (i >= done || keep) {
            expected[names[i]] = before.at(names[i]);
        }
    }
    return expected;
}

}  // namespace faults
