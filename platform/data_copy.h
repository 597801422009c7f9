#pragma once

#include <sys/types.h>

namespace platform {

/// The ways of moving a file's data, fastest first.
enum class DataCopyMethod {
    kClone,       ///< share the source's blocks (FICLONE), no data moved
    kKernelCopy,  ///< copy_file_range: the kernel moves the data, never through user space
    kReadWrite,   ///< read and write through a buffer of at most 1 MiB
};

/// Copies the first `size` bytes of the regular file `from` into the empty regular file `to`,
/// trying `first` and then each slower method. Neither descriptor's file offset is used.
/// Returns the method to try first next time on the same file system: slower than `first` only
/// when the file system said it cannot do `first` at all.
/// Throws PlatformError on a failure to read or write, and (kPathFileAccessError) when the
/// source ends before `size` bytes, that is when it shrinks while it is copied.
DataCopyMethod copyData(int from, int to, off_t size, DataCopyMethod first);

}  // namespace platform
