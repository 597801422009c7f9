// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rename_plan.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/letter_case.h"
#include "engine/platform_error.h"

namespace engine {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

struct NumberedFile {
    std::string oldName;
    std::string newName;
    bool moves = false;        ///< needs a step: its new name is not its own name
    std::size_t next = kNone;  ///< the moving file whose old name this one's new name is
};

// Notes a taken name for the failure's details: the first few with what holds them, and the count.
void noteTaken(FailureCause& cause, const NumberedFile& file,
               const std::function<NameHolder()>& holder) {
    if (cause.taken.size() < kTakenListed) {
        cause.taken.push_back({file.oldName, file.newName, holder()});
    }
    ++cause.takenCount;
}

// Whether `file`'s new name is taken; a failure of the look-up names the file.
bool isTaken(const PassRequest& request, const NumberedFile& file, FileOperations& files) {
    try {
        return files.nameExists(request.folder, file.newName);
    } catch (PlatformError& error) {
        if (error.cause().oldName.empty()) {
            error.cause().oldName = file.oldName;
            error.cause().newName = file.newName;
        }
        throw;
    }
}

// Every selected file with its new name, numbered in list order up to the running number's end.
std::vector<NumberedFile> numberFiles(const PassRequest& request, RenamePlan& plan) {
    RunningNumber number = 0;
    try {
        number = startValue(request.startText);
    } catch (PlatformError& error) {
        error.cause().obstacle = Obstacle::kStartOutOfRange;
        error.cause().value = request.startText;
        throw;
    }
    const int width = textWidth(request.startText);
    std::vector<NumberedFile> files;
    files.reserve(request.selectedNames.size());
    for (const std::string& name : request.selectedNames) {
        files.push_back({name, targetFileName(request.parts, numberText(number, width))});
        // The number after the one just used is out of range: the pass fails there.
        if (number == std::numeric_limits<RunningNumber>::max()) {
            plan.endsInOverflow = true;
            plan.overflow.obstacle = Obstacle::kNumberPastEnd;
            plan.overflow.oldName = name;
            plan.overflow.newName = files.back().newName;
            if (files.size() < request.selectedNames.size()) {
                plan.overflow.value = request.selectedNames[files.size()];
            }
            break;
        }
        number = nextNumber(number);
    }
    return files;
}

// How the folder compares names, asked once, of a selected file's name, when some file moves.
bool foldsCase(const PassRequest& request, const std::vector<NumberedFile>& numbered,
               FileOperations& files) {
    const bool anyMoves = std::any_of(numbered.begin(), numbered.end(),
                                      [](const NumberedFile& file) { return file.moves; });
    const std::string* sample = caseSample(request.selectedNames);
    return anyMoves && sample != nullptr &&
           files.letterCaseIn(request.folder, *sample) == LetterCase::kFolded;
}

// Links every new name to the selected file that holds it now, and refuses every other taken
// name. A name another selected file holds is free only when that file is moved away first.
// Where the folder folds letter case, a new name that is a selected file's old name in another
// case is held by that file: by the file itself, a change of case only (next is the file
// itself); by another, a link of its chain.
// Returns whether the folder folds case.
bool classify(const PassRequest& request, std::vector<NumberedFile>& numbered,
              FileOperations& files) {
    std::unordered_map<std::string_view, std::size_t> byOldName;  // into numbered
    byOldName.reserve(numbered.size());
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        if (!byOldName.emplace(numbered[i].oldName, i).second) {
            throw PlatformError(kPathFileAccessError,
                                "plan: a name is selected twice: " + numbered[i].oldName);
        }
        numbered[i].moves = numbered[i].newName != numbered[i].oldName;
    }
    const bool folds = foldsCase(request, numbered, files);
    std::unordered_map<std::string, std::size_t> byFoldedOldName;
    if (folds) {
        byFoldedOldName.reserve(numbered.size());
        for (std::size_t i = 0; i < numbered.size(); ++i) {
            byFoldedOldName.emplace(foldedAscii(numbered[i].oldName), i);
        }
    }
    // Every taken name is looked for, so that the user hears of them all at once.
    FailureCause cause;
    cause.obstacle = Obstacle::kNamesTaken;
    for (std::size_t i = 0; i < numbered.size(); ++i) {
        NumberedFile& file = numbered[i];
        if (!file.moves) {
            continue;
        }
        const auto holder = byOldName.find(file.newName);
        if (holder != byOldName.end()) {
            // A selected file under the new name stays when the old files are kept. (It cannot
            // be one that already has its new name: no two files get the same number.)
            if (request.keepOldFiles) {
                noteTaken(cause, file, [] { return NameHolder::kKeptFile; });
            }
            file.next = holder->second;
            continue;
        }
        if (folds) {
            const auto folded = byFoldedOldName.find(foldedAscii(file.newName));
            if (folded != byFoldedOldName.end()) {
                const NumberedFile& other = numbered[folded->second];
                if (folded->second != i && (request.keepOldFiles || !other.moves)) {
                    noteTaken(cause, file, [&] {
                        return request.keepOldFiles
                                   ? NameHolder::kKeptFile
                                   : files.nameHolder(request.folder, file.newName);
                    });
                }
                file.next = folded->second;
                continue;
            }
        }
        if (isTaken(request, file, files)) {
            noteTaken(cause, file, [&] { return files.nameHolder(request.folder, file.newName); });
        }
    }
    if (cause.takenCount > 0) {
        const std::string first = cause.taken.front().newName;
        throw PlatformError(kFileAlreadyExists, "plan: the new name is taken: " + first,
                            std::move(cause));
    }
    return folds;
}

// The names the pass gives or takes, compared as the folder compares them.
class UsedNames {
public:
    UsedNames(const std::vector<NumberedFile>& numbered, bool folds) : m_folds(folds) {
        for (const NumberedFile& file : numbered) {
            m_names.insert(key(file.oldName));
            m_names.insert(key(file.newName));
        }
    }
    bool contains(const std::string& name) const { return m_names.contains(key(name)); }

private:
    std::string key(const std::string& name) const { return m_folds ? foldedAscii(name) : name; }
    bool m_folds;
    std::set<std::string> m_names;
};

std::string temporaryPrefix(int attempt) {
    std::string prefix = kTemporaryPrefix;
    if (attempt > 1) {
        prefix.insert(prefix.size() - 1, std::to_string(attempt));  // before the final '_'
    }
    return prefix;
}

// A name for the first file of a cycle while the others move on: free now, no name the pass
// uses, and its old name kept at the end so that the file list's pattern still shows it.
std::string temporaryName(const PassRequest& request, const NumberedFile& file,
                          const UsedNames& used, FileOperations& files) {
    for (const std::string* tail : {&file.oldName, &file.newName}) {
        try {
            for (int attempt = 1; attempt <= 100; ++attempt) {
                const std::string name = temporaryPrefix(attempt) + *tail;
                if (!used.contains(name) && !files.nameExists(request.folder, name)) {
                    return name;
                }
            }
        } catch (const PlatformError& error) {
            // Too long with the old name: the new one, a number and an extension, may fit.
            if (error.number() != kBadFileName) {
                throw;
            }
        }
    }
    throw PlatformError(kFileAlreadyExists, "plan: no temporary name for " + file.oldName);
}

void addCycle(const PassRequest& request, const std::vector<NumberedFile>& numbered,
              const std::vector<std::size_t>& cycle, const UsedNames& used, FileOperations& files,
              std::vector<PlanStep>& steps) {
    const int start = static_cast<int>(steps.size());
    const NumberedFile& first = numbered[cycle.front()];
    const std::string temporary = temporaryName(request, first, used, files);
    steps.push_back({PlanStep::Kind::kPark, first.oldName, temporary, start});
    for (std::size_t k = cycle.size() - 1; k >= 1; --k) {
        const NumberedFile& file = numbered[cycle[k]];
        steps.push_back({PlanStep::Kind::kMove, file.oldName, file.newName, start});
    }
    steps.push_back({PlanStep::Kind::kUnpark, temporary, first.newName, start});
}

// Each file's new name is at most one moving file's old name, and each old name at most one
// file's new name, so the files that wait on each other form simple chains and cycles. Taken
// in list order, a chain runs from its free end back to where it began.
std::vector<PlanStep> orderMoves(const PassRequest& request,
                                 const std::vector<NumberedFile>& numbered, bool folds,
                                 FileOperations& files) {
    std::vector<PlanStep> steps;
    std::optional<UsedNames> used;  // made for the first cycle
    std::vector<char> done(numbered.size(), 0);
    std::vector<std::size_t> path;
    for (std::size_t first = 0; first < numbered.size(); ++first) {
        if (!numbered[first].moves || done[first] != 0) {
            continue;
        }
        if (numbered[first].next == first) {
            steps.push_back(
                {PlanStep::Kind::kChangeCase, numbered[first].oldName, numbered[first].newName});
            done[first] = 1;
            continue;
        }
        path.clear();
        bool cycle = false;
        for (std::size_t at = first;;) {
            path.push_back(at);
            done[at] = 1;
            const std::size_t next = numbered[at].next;
            if (next == kNone || (done[next] != 0 && next != first)) {
                break;  // a free name, or one a file earlier in the plan has left
            }
            if (next == first) {
                cycle = true;
                break;
            }
            at = next;
        }
        if (cycle) {
            if (!used) {
                used.emplace(numbered, folds);
            }
            addCycle(request, numbered, path, *used, files, steps);
            continue;
        }
        for (auto at = path.rbegin(); at != path.rend(); ++at) {
            steps.push_back({PlanStep::Kind::kMove, numbered[*at].oldName, numbered[*at].newName});
        }
    }
    return steps;
}

}  // namespace

RenamePlan makePlan(const PassRequest& request, FileOperations& files) {
    RenamePlan plan;
    plan.folder = request.folder;
    std::vector<NumberedFile> numbered = numberFiles(request, plan);
    const bool folds = classify(request, numbered, files);
    if (!request.keepOldFiles) {
        plan.steps = orderMoves(request, numbered, folds, files);
        return plan;
    }
    for (const NumberedFile& file : numbered) {
        if (file.moves) {
            // A new name that is the file's own in another case cannot be a copy's beside it.
            const bool ownName = file.next != kNone;
            plan.steps.push_back({ownName ? PlanStep::Kind::kChangeCase : PlanStep::Kind::kCopy,
                                  file.oldName, file.newName});
        }
    }
    return plan;
}

}  // namespace engine
