// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/file_operations.h"
#include "engine/pass_session.h"
#include "platform/posix_file_operations.h"
#include "platform/posix_pass_session.h"

namespace testing_support {

/// The real file operations, every call passed on so that the pass works as it does in the
/// program (inside a session, to the real session), with beforeChange() called before each
/// call that changes the folder (a copy, a delete, a move, a change of letter case, a copy
/// removed, leftovers removed) and before a session's commit: the point where a test acts as
/// another program would, injects a failure or cuts the power. A session's files() are this
/// object, so that a test's own overrides see the pass's calls too.
class WatchedFileOperations : public engine::FileSystem {
public:
    std::unique_ptr<engine::PassSession> beginPass(const std::string& folder,
                                                   const std::vector<std::string>& names,
                                                   engine::PassProgress* progress) override {
        return std::make_unique<Session>(*this, m_real.beginPass(folder, names, progress));
    }

    void copyFile(const std::string& folder, engine::NamePair names) override {
        beforeChange();
        target().copyFile(folder, names);
    }
    void deleteFile(const std::string& folder, const std::string& name) override {
        beforeChange();
        target().deleteFile(folder, name);
    }
    void copyThenDelete(const std::string& folder, engine::NamePair names) override {
        beforeChange();
        target().copyThenDelete(folder, names);
    }
    void changeCase(const std::string& folder, engine::NamePair names) override {
        beforeChange();
        target().changeCase(folder, names);
    }
    void removeCopy(const std::string& folder, const std::string& name,
                    const engine::FileIdentity& made) override {
        beforeChange();
        target().removeCopy(folder, name, made);
    }
    void removePartialCopy(const std::string& folder, engine::NamePair names,
                           const engine::FileIdentity& partial,
                           const engine::FileIdentity& original) override {
        beforeChange();
        target().removePartialCopy(folder, names, partial, original);
    }
    int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) override {
        beforeChange();
        return target().removeHiddenLeftovers(folder, prefix);
    }
    bool nameExists(const std::string& folder, const std::string& name) override {
        return target().nameExists(folder, name);
    }
    engine::NameHolder nameHolder(const std::string& folder,
                                  const std::string& name) noexcept override {
        return target().nameHolder(folder, name);
    }
    long long dataSize(const std::string& folder, const std::string& name) noexcept override {
        return target().dataSize(folder, name);
    }
    std::optional<engine::FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) override {
        return target().identify(folder, name);
    }
    std::vector<std::optional<engine::FileIdentity>> identifyEach(
        const std::string& folder, const std::vector<std::string>& names) override {
        return target().identifyEach(folder, names);
    }
    engine::LetterCase letterCaseIn(const std::string& folder, const std::string& sample) override {
        return target().letterCaseIn(folder, sample);
    }

protected:
    virtual void beforeChange() {}
    platform::PosixFileOperations& real() { return m_real; }
    /// Waits until the copies the live session may make ahead now are made.
    void finishCopyingAhead() {
        if (platform::PosixPassSession* live = m_real.liveSession()) {
            live->finishCopyingAhead();
        }
    }

private:
    class Session final : public engine::PassSession {
    public:
        Session(WatchedFileOperations& watched, std::unique_ptr<engine::PassSession> real)
            : m_watched(watched), m_real(std::move(real)), m_outer(watched.m_inSession) {
            m_watched.m_inSession = &m_real->files();
        }
        ~Session() override { m_watched.m_inSession = m_outer; }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        engine::FileOperations& files() noexcept override { return m_watched; }
        std::string hiddenNamePrefix() const override { return m_real->hiddenNamePrefix(); }
        void changesBegin(const engine::PassRecord& record) override {
            m_real->changesBegin(record);
        }
        void commit() override {
            m_watched.beforeChange();
            m_real->commit();
        }

    private:
        WatchedFileOperations& m_watched;
        std::unique_ptr<engine::PassSession> m_real;
        engine::FileOperations* m_outer;
    };

    engine::FileOperations& target() { return m_inSession != nullptr ? *m_inSession : m_real; }

    platform::PosixFileOperations m_real;
    engine::FileOperations* m_inSession = nullptr;  ///< the live session's, while one lives
};

}  // namespace testing_support
