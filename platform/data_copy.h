// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <functional>

#include "platform/copy_ends.h"

namespace platform {

/// The ways of moving a file's data, fastest first.
enum class DataCopyMethod {
    kClone,       ///< share the source's blocks (FICLONE), no data moved
    kKernelCopy,  ///< copy_file_range: the kernel moves the data, never through user space
    kReadWrite,   ///< read and write through a buffer of at most 1 MiB
};

/// Copies the first `from.status.st_size` bytes of the regular file `from` into the empty
/// regular file `to`, trying `first` and then each slower method. A source whose
/// blocks cover less than its size may have holes: only its runs of data are copied, so that
/// the copy has the same size and holes wherever the file system keeps them. No data is read
/// or written at either descriptor's file offset (the source's may move while holes are sought).
/// Returns the method to try first next time on the same file system: slower than `first` only
/// when the file system said it cannot do `first` at all.
/// Throws PlatformError on a failure to read or write; kDiskFull, before writing anything, when
/// the copy would be larger than the process may write (RLIMIT_FSIZE); and kPathFileAccessError
/// when the source does not end at `from.status.st_size` bytes, that is when it shrinks while
/// it is copied, or holds more (it grows, or its size was a stale cache's): the copy reads on to
/// the source's end, so that no byte past the size seen at the start goes unnoticed.
///
/// `progress`, when given, is called after every piece of data moved with the bytes done so far
/// and the source's size, pieces being sized by time (TimedPieces) and at most kReportedPiece
/// when it is given; whatever it throws stops the copy there and is thrown on (the copy is then
/// the caller's to discard).
DataCopyMethod copyData(const SourceFile& from, int to, DataCopyMethod first,
                        const std::function<void(off_t done, off_t size)>& progress = nullptr);

/// The most data moved between two calls of a copy's `progress`: a copy asked to stop stops
/// within it.
inline constexpr off_t kReportedPiece = off_t{16} << 20;

}  // namespace platform
