// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/modes.h"

#include <unistd.h>

#include <stdexcept>

namespace faults {

// Kept files differ from moved ones by one option; the links are made only for kMoveLinked.
void prepare(Mode mode, testing_support::JpgRequest& inputs, const std::string& links) {
    inputs.keepOldFiles = mode == Mode::kKeep;
    if (mode != Mode::kMoveLinked) {
        return;
    }
    for (const std::string& name : inputs.selectedNames) {
        // A name already in the links folder fails too; links made before it stay.
        if (::link((inputs.folder + "/" + name).c_str(), (links + "/" + name).c_str()) != 0) {
            throw std::runtime_error("cannot link " + name);
        }
    }
}

}  // namespace faults
