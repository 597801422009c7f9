// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>

namespace platform {

/// The sizes of the pieces a copy that reports its progress moves between two reports, sized by
/// time rather than bytes: each piece takes about kTime at the speed the copy has shown so far,
/// so that a copy asked to stop stops as soon on a slow network share as on a fast disk, and a
/// fast one is not slowed by many small calls. Pieces stay between kSmallest and `largest`.
class TimedPieces {
public:
    static constexpr std::chrono::milliseconds kTime{50};
    static constexpr off_t kSmallest = off_t{64} << 10;
    /// The first piece, before the speed is known: a tenth of a second at 2 MiB/s.
    static constexpr off_t kFirst = off_t{256} << 10;

    explicit TimedPieces(off_t largest) : m_largest(std::max(largest, kSmallest)) {}

    /// The size of the next piece.
    off_t next() const { return m_next; }

    /// A piece of `bytes` took `took`: the next one is sized by that speed, growing at most
    /// fourfold, so that a burst from a cache does not make one piece far too long.
    void moved(off_t bytes, std::chrono::steady_clock::duration took) {
        const auto nanoseconds = std::max<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(), 1);
        const long double perPiece =
            static_cast<long double>(bytes) * std::chrono::nanoseconds(kTime).count() / nanoseconds;
        const long double grown = static_cast<long double>(m_next) * 4;
        m_next = static_cast<off_t>(
            std::clamp<long double>(std::min(perPiece, grown), kSmallest, m_largest));
    }

private:
    off_t m_largest;
    off_t m_next = kFirst;
};

}  // namespace platform
