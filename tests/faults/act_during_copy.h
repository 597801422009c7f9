// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/copy_observer.h"

namespace faults {

/// The moments of a copy at which another program acts.
enum class Moment {
    kDuringTheCopy,         ///< the data is copied, the copy not yet named
    kBetweenCopyAndDelete,  ///< the copy is named and flushed, the old file not yet deleted
};

/// Acts once, as another program would, at `moment` of the copy of `name`.
class ActDuringCopy final : public platform::CopyObserver {
public:
    ActDuringCopy(std::string name, std::function<void()> act,
                  Moment moment = Moment::kDuringTheCopy)
        : m_name(std::move(name)), m_act(std::move(act)), m_moment(moment) {}
    void dataCopied(const std::string& sourceName) override {
        actAt(Moment::kDuringTheCopy, sourceName);
    }
    void copyMade(const std::string& sourceName) override {
        actAt(Moment::kBetweenCopyAndDelete, sourceName);
    }
    bool acted() const { return m_acted; }

private:
    void actAt(Moment moment, const std::string& sourceName) {
        if (moment == m_moment && sourceName == m_name && !m_acted) {
            m_acted = true;
            m_act();
        }
    }

    std::string m_name;
    std::function<void()> m_act;
    Moment m_moment;
    bool m_acted = false;
};

}  // namespace faults
