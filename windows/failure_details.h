// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "engine/failure_cause.h"

namespace windows {

/// The details of a failure message, in plain Japanese: the file and its new name, and what
/// stood in the way, from the cause the pass carried and the platform's error number. Empty
/// when nothing is known beyond the message itself.
QString failureDetails(int errorNumber, const engine::FailureCause& cause);

}  // namespace windows
