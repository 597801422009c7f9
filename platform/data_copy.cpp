// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data_copy.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "platform/errno_error.h"
#include "platform/timed_pieces.h"

namespace platform {

namespace {

// copy_file_range takes a size_t but moves less than 2 GiB per call on some kernels and file
// systems; asking for 1 GiB keeps every call well inside that and still costs few calls.
constexpr off_t kKernelChunk = off_t{1} << 30;
constexpr off_t kBufferSize = off_t{1} << 20;
constexpr off_t kBlockUnit = 512;  // the unit of st_blocks

// Errors that mean the file system (or kernel) lacks the method, not that this file failed.
bool isUnsupported(int e) {
    return e == EOPNOTSUPP || e == ENOTTY || e == ENOSYS || e == EXDEV;
}

[[noreturn]] void throwShrunk() {
    throw engine::PlatformError(engine::kPathFileAccessError,
                                "copy: the source shrank while it was copied");
}

// The copy reads on to the source's end, not only to the size it saw at the start: a file that
// is being appended to, or whose size a file system's cache gave stale, holds more. Such a
// source is not the file whose status the copy carries, so its copy is not made.
void requireEndAt(int from, off_t size) {
    char probe;
    for (;;) {
        const ssize_t n = ::pread(from, &probe, 1, size);
        if (n == 0) {
            return;
        }
        if (n > 0) {
            throw engine::PlatformError(engine::kPathFileAccessError,
                                        "copy: the source grew while it was copied");
        }
        if (errno != EINTR) {
            throw errnoError(errno, "copy: reading the data");
        }
    }
}

// Writing past the process's file size limit (ulimit -f) raises SIGXFSZ, which ends the
// program unless it ignores the signal; a copy that cannot fit fails before it writes anything.
void requireWithinSizeLimit(off_t size) {
    rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur) {
        throw errnoError(EFBIG, "copy: larger than this process may write");
    }
}

// A file whose blocks cover all its bytes has no holes, and looking for them would cost two
// calls for every small file of a pass.
bool mayHaveHoles(const struct stat& source) {
    return source.st_blocks < (source.st_size + kBlockUnit - 1) / kBlockUnit;
}

// A run of the source's bytes that holds data: [begin, end).
struct Extent {
    off_t begin;
    off_t end;
};

// The first run of data at or after `offset`; begin == size when only holes are left. A file
// system that cannot tell its holes shows the whole rest as data.
Extent nextData(int from, off_t offset, off_t size) {
    const off_t data = ::lseek(from, offset, SEEK_DATA);
    if (data < 0) {
        // ENXIO: no data after `offset`, which the caller tells apart from a file that shrank.
        if (errno == ENXIO) {
            return {size, size};
        }
        if (errno == EINVAL || isUnsupported(errno)) {
            return {offset, size};
        }
        throw errnoError(errno, "copy: looking for the data");
    }
    if (data >= size) {
        return {size, size};
    }
    const off_t hole = ::lseek(from, data, SEEK_HOLE);
    // Should the file have shrunk meanwhile, copying to `size` finds it out.
    return {data, hole < 0 ? size : std::min(hole, size)};
}

using Progress = std::function<void(off_t done, off_t size)>;

// One copy under way: the two files, the size the source had at the start, and the caller's
// progress call.
struct Copy {
    int from;
    int to;
    off_t size;
    const Progress& progress;
};

// How far kernelCopy() got with a run of data. When it stopped short, `unsupported` tells a file
// system that has no copy_file_range at all from one that refused only this pair of files.
struct KernelCopyEnd {
    off_t done;
    bool complete;
    bool unsupported;
};

KernelCopyEnd kernelCopy(const Copy& copy, off_t done, off_t end) {
    TimedPieces pieces(kReportedPiece);
    while (done < end) {
        loff_t in = done;
        loff_t out = done;
        const off_t chunk = copy.progress ? pieces.next() : kKernelChunk;
        const auto started = std::chrono::steady_clock::now();
        const ssize_t n = ::copy_file_range(copy.from, &in, copy.to, &out,
                                            static_cast<size_t>(std::min(end - done, chunk)), 0);
        if (n > 0) {
            done += n;
            if (copy.progress) {
                pieces.moved(n, std::chrono::steady_clock::now() - started);
                copy.progress(done, copy.size);
            }
            continue;
        }
        if (n == 0) {
            throwShrunk();
        }
        if (errno == EINTR) {
            continue;
        }
        // EINVAL and EBADF come from file systems that offer no copy_file_range of their own.
        if (isUnsupported(errno) || errno == EINVAL || errno == EBADF) {
            return {.done = done, .complete = false, .unsupported = isUnsupported(errno)};
        }
        throw errnoError(errno, "copy: copying the data");
    }
    return {.done = done, .complete = true, .unsupported = false};
}

void writeAll(int to, const char* data, size_t length, off_t offset) {
    while (length > 0) {
        const ssize_t n = ::pwrite(to, data, length, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw errnoError(errno, "copy: writing the data");
        }
        data += n;
        length -= static_cast<size_t>(n);
        offset += n;
    }
}

void readWriteCopy(const Copy& copy, off_t done, off_t end) {
    // Only as large as the data needs, so that copying many small files stays cheap.
    const size_t capacity = static_cast<size_t>(std::min(end - done, kBufferSize));
    const std::unique_ptr<char[]> buffer(new char[capacity]);
    TimedPieces pieces(static_cast<off_t>(capacity));
    while (done < end) {
        const off_t piece = copy.progress ? pieces.next() : static_cast<off_t>(capacity);
        const size_t want = static_cast<size_t>(std::min<off_t>(end - done, piece));
        const auto started = std::chrono::steady_clock::now();
        const ssize_t n = ::pread(copy.from, buffer.get(), want, done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw errnoError(errno, "copy: reading the data");
        }
        if (n == 0) {
            throwShrunk();
        }
        writeAll(copy.to, buffer.get(), static_cast<size_t>(n), done);
        done += n;
        if (copy.progress) {
            pieces.moved(n, std::chrono::steady_clock::now() - started);
            copy.progress(done, copy.size);
        }
    }
}

// Copies one run of data with `method`, falling back to reading and writing for the rest of the
// file when the kernel cannot copy it; `next` becomes what to try first next time.
void copyExtent(const Copy& copy, const Extent& extent, DataCopyMethod& method,
                DataCopyMethod& next) {
    off_t done = extent.begin;
    if (method != DataCopyMethod::kReadWrite) {
        const KernelCopyEnd kernel = kernelCopy(copy, done, extent.end);
        if (kernel.complete) {
            return;
        }
        done = kernel.done;
        method = DataCopyMethod::kReadWrite;
        if (kernel.unsupported) {
            next = DataCopyMethod::kReadWrite;
        }
    }
    readWriteCopy(copy, done, extent.end);
}

}  // namespace

DataCopyMethod copyData(const SourceFile& from, int to, DataCopyMethod first,
                        const Progress& progress) {
    const off_t size = from.status.st_size;
    const Copy copy{.from = from.fd, .to = to, .size = size, .progress = progress};
    if (size <= 0) {
        requireEndAt(from.fd, 0);
        return first;
    }
    requireWithinSizeLimit(size);
    DataCopyMethod method = first;
    DataCopyMethod next = first;
    if (first == DataCopyMethod::kClone) {
        if (::ioctl(to, FICLONE, from.fd) == 0) {
            requireEndAt(from.fd, size);
            return first;
        }
        // A clone fails as a whole, so whatever made it fail, the slower methods start afresh
        // and meet any real fault themselves.
        if (isUnsupported(errno)) {
            next = DataCopyMethod::kKernelCopy;
        }
        method = DataCopyMethod::kKernelCopy;
    }
    if (!mayHaveHoles(from.status)) {
        copyExtent(copy, {0, size}, method, next);
        requireEndAt(from.fd, size);
        return next;
    }
    // Only the runs of data are copied; the holes between them stay holes in the copy.
    off_t offset = 0;
    while (offset < size) {
        const Extent extent = nextData(from.fd, offset, size);
        if (extent.begin >= size) {
            break;
        }
        copyExtent(copy, extent, method, next);
        offset = extent.end;
    }
    if (offset < size) {
        struct stat now;
        if (::fstat(from.fd, &now) != 0) {
            throw errnoError(errno, "copy: the source");
        }
        if (now.st_size < size) {
            throwShrunk();
        }
        // The trailing hole: a size without blocks.
        if (::ftruncate(to, size) != 0) {
            throw errnoError(errno, "copy: setting the size of the copy");
        }
    }
    requireEndAt(from.fd, size);
    return next;
}

}  // namespace platform
