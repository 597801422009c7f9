// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/file_operations.h"
#include "platform/posix_file_operations.h"

namespace testing_support {

/// The real file operations, every call passed on so that the pass works as it does in the
/// program, with beforeChange() called before each call that changes the folder (a copy, a
/// delete, a move, a change of letter case, a copy removed, leftovers removed) and before the
/// pass's flush at its end: the point where a test acts as another program would, injects a
/// failure or cuts the power.
class WatchedFileOperations : public engine::FileOperations {
public:
    void copyFile(const std::string& folder, engine::NamePair names) override {
        beforeChange();
        m_real.copyFile(folder, names);
    }
    void deleteFile(const std::string& folder, const std::string& name) override {
        beforeChange();
        m_real.deleteFile(folder, name);
    }
    void copyThenDelete(const std::string& folder, engine::NamePair names) override {
        beforeChange();
        m_real.copyThenDelete(folder, names);
    }
    void changeCase(const std::string& folder, engine::NamePair names) override {
        beforeChange();
        m_real.changeCase(folder, names);
    }
    void removeCopy(const std::string& folder, const std::string& name,
                    const engine::FileIdentity& made) override {
        beforeChange();
        m_real.removeCopy(folder, name, made);
    }
    void removePartialCopy(const std::string& folder, engine::NamePair names,
                           const engine::FileIdentity& partial,
                           const engine::FileIdentity& original) override {
        beforeChange();
        m_real.removePartialCopy(folder, names, partial, original);
    }
    std::string hiddenNamePrefix() const override { return m_real.hiddenNamePrefix(); }
    int removeHiddenLeftovers(const std::string& folder, const std::string& prefix) override {
        beforeChange();
        return m_real.removeHiddenLeftovers(folder, prefix);
    }
    void makeDurable() override {
        beforeChange();
        m_real.makeDurable();
    }
    bool nameExists(const std::string& folder, const std::string& name) override {
        return m_real.nameExists(folder, name);
    }
    std::optional<engine::FileIdentity> identify(const std::string& folder,
                                                 const std::string& name) override {
        return m_real.identify(folder, name);
    }
    std::vector<std::optional<engine::FileIdentity>> identifyEach(
        const std::string& folder, const std::vector<std::string>& names) override {
        return m_real.identifyEach(folder, names);
    }
    void expectIdentities(const std::string& folder,
                          const std::vector<std::string>& names) override {
        m_real.expectIdentities(folder, names);
    }
    void expectCopies(const std::string& folder, std::vector<engine::NamesOfCopy> copies) override {
        m_real.expectCopies(folder, std::move(copies));
    }
    engine::LetterCase letterCaseIn(const std::string& folder, const std::string& sample) override {
        return m_real.letterCaseIn(folder, sample);
    }
    void passStarting(const std::string& folder) override { m_real.passStarting(folder); }
    void passEnded() noexcept override { m_real.passEnded(); }

protected:
    virtual void beforeChange() {}
    platform::PosixFileOperations& real() { return m_real; }

private:
    platform::PosixFileOperations m_real;
};

}  // namespace testing_support
