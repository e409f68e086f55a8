#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Errno() {
    return std::strerror(errno);
}

}  // namespace

std::string RegularFile::SizeInWords(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

RegularFile::Text RegularFile::Read(const std::string& path, size_t maxBytes) {
    Text out;
    // A FIFO opened for reading waits for a writer; O_NONBLOCK returns at once, and the
    // type check below refuses it before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.status = errno == ENOENT ? Status::Missing : Status::Unreadable;
        out.reason = Errno();
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.reason = Errno();
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = Status::NotRegular;
        out.reason =
            S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file (a device, pipe or socket)";
        ::close(fd);
        return out;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.status = Status::TooLarge;
        out.reason = "larger than " + SizeInWords(maxBytes);
        ::close(fd);
        return out;
    }
    // The size is read again as the bytes come: a file that grows meanwhile still stops at the cap.
    out.text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    char more[4096];
    for (;;) {
        char* into = got < out.text.size() ? out.text.data() + got : more;
        const size_t room = got < out.text.size() ? out.text.size() - got : sizeof more;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.reason = Errno();
            out.text.clear();
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        if (into == more) out.text.append(more, static_cast<size_t>(n));
        got += static_cast<size_t>(n);
        if (got > maxBytes) {
            out.status = Status::TooLarge;
            out.reason = "larger than " + SizeInWords(maxBytes);
            out.text.clear();
            ::close(fd);
            return out;
        }
    }
    out.text.resize(got);
    ::close(fd);
    out.status = Status::Ok;
    return out;
}

bool RegularFile::Write(const std::string& path, std::string_view data, std::string* reason) {
    // A file cut short (a full disk) is removed rather than left to pass for a whole one;
    // a device written to (/dev/full, say) is left alone.
    auto fail = [reason, &path](int fd) {
        if (reason) *reason = Errno();
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
            ::close(fd);
        }
        return false;
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(-1);
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return fail(fd);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return fail(fd);  // devices cannot sync
    if (::close(fd) != 0) return fail(-1);
    return true;
}

}  // namespace engine
