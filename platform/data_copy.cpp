#include "platform/data_copy.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/platform_error.h"

namespace platform {

namespace {

// copy_file_range takes a size_t but moves less than 2 GiB per call on some kernels and file
// systems; asking for 1 GiB keeps every call well inside that and still costs few calls.
constexpr off_t kKernelChunk = off_t{1} << 30;
constexpr off_t kBufferSize = off_t{1} << 20;

// Errors that mean the file system (or kernel) lacks the method, not that this file failed.
bool isUnsupported(int e) {
    return e == EOPNOTSUPP || e == ENOTTY || e == ENOSYS || e == EXDEV;
}

[[noreturn]] void throwShrunk() {
    throw PlatformError(kPathFileAccessError, "copy: the source shrank while it was copied");
}

// Returns false when the kernel cannot copy this pair of files, with `done` at how far it got.
bool kernelCopy(int from, int to, off_t size, off_t& done, bool& unsupported) {
    while (done < size) {
        loff_t in = done;
        loff_t out = done;
        const ssize_t n = ::copy_file_range(
            from, &in, to, &out, static_cast<size_t>(std::min(size - done, kKernelChunk)), 0);
        if (n > 0) {
            done += n;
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
            unsupported = isUnsupported(errno);
            return false;
        }
        throw errnoError(errno, "copy: copying the data");
    }
    return true;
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

void readWriteCopy(int from, int to, off_t size, off_t done) {
    // Only as large as the file needs, so that copying many small files stays cheap.
    const size_t capacity = static_cast<size_t>(std::min(size - done, kBufferSize));
    const std::unique_ptr<char[]> buffer(new char[capacity]);
    while (done < size) {
        const size_t want = static_cast<size_t>(std::min<off_t>(size - done, capacity));
        const ssize_t n = ::pread(from, buffer.get(), want, done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw errnoError(errno, "copy: reading the data");
        }
        if (n == 0) {
            throwShrunk();
        }
        writeAll(to, buffer.get(), static_cast<size_t>(n), done);
        done += n;
    }
}

}  // namespace

DataCopyMethod copyData(int from, int to, off_t size, DataCopyMethod first) {
    if (size <= 0) {
        return first;
    }
    DataCopyMethod next = first;
    if (first == DataCopyMethod::kClone) {
        if (::ioctl(to, FICLONE, from) == 0) {
            return first;
        }
        // A clone fails as a whole, so whatever made it fail, the slower methods start afresh
        // and meet any real fault themselves.
        if (isUnsupported(errno)) {
            next = DataCopyMethod::kKernelCopy;
        }
    }
    off_t done = 0;
    if (first != DataCopyMethod::kReadWrite) {
        bool unsupported = false;
        if (kernelCopy(from, to, size, done, unsupported)) {
            return next;
        }
        if (unsupported) {
            next = DataCopyMethod::kReadWrite;
        }
    }
    readWriteCopy(from, to, size, done);
    return next;
}

}  // namespace platform
