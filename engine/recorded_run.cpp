// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recorded_run.h"

#include <exception>
#include <utility>

namespace engine {

void runRecorded(PassSession& session, PassJournal* journal, const PassRecord& record,
                 const std::function<void()>& steps, std::vector<PlanStep> plan) {
    if (journal != nullptr) {
        journal->starting(record, std::move(plan));
    }
    std::exception_ptr stopped;
    try {
        session.changesBegin(record);
        steps();
    } catch (...) {
        stopped = std::current_exception();
    }
    bool onTheDisk = true;
    try {
        session.commit();
    } catch (...) {
        onTheDisk = false;
        // The steps' own failure comes first: the commit's is most often the same cause.
        stopped = stopped ? stopped : std::current_exception();
    }
    if (journal != nullptr) {
        journal->ended(onTheDisk, session.files());
    }
    if (stopped) {
        std::rethrow_exception(stopped);
    }
}

}  // namespace engine
