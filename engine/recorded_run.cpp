// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recorded_run.h"

#include <exception>
#include <utility>

#include "engine/platform_error.h"

namespace engine {

namespace {

// A device that went (a card pulled, a FUSE daemon or a share gone) in the middle of a step may
// have kept the step from taking away what it made (a copy under way under its new name, a
// hidden copy, a parked file), and a flush through it may say it succeeded when nothing reached
// the disk: the folder is looked at again once the drive is back.
bool leftBehindByTheDevice(const std::exception_ptr& stopped) {
    if (!stopped) {
        return false;
    }
    try {
        std::rethrow_exception(stopped);
    } catch (const PlatformError& error) {
        return error.isDeviceUnavailable();
    } catch (...) {
        return false;
    }
}

}  // namespace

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
        journal->ended(onTheDisk && !leftBehindByTheDevice(stopped), session.files());
    }
    if (stopped) {
        std::rethrow_exception(stopped);
    }
}

}  // namespace engine
