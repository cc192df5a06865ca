/*
 * Maps a regular file read-only into memory for the drawing readers, and unmaps it when the object
 * ends.
 */
#include "drawing/MappedFile.h"

#include "common/Error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor {

namespace {

Error openError(const std::filesystem::path& path, int error) {
    return Error("Cannot open file \"" + path.string() + "\". " + std::strerror(error));
}

} // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    // Non-blocking, so that a FIFO chosen by mistake is refused instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw openError(path, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        throw openError(path, error);
    }
    // Only a regular file is mapped; a folder is reported with EISDIR and any other kind of file
    // with EINVAL.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        throw openError(path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    m_size = static_cast<std::size_t>(status.st_size);
    // A length of zero cannot be mapped, so an empty file leaves the pointer null and bytes()
    // empty.
    if (m_size > 0) {
        void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            throw openError(path, error);
        }
        ::madvise(data, m_size, MADV_SEQUENTIAL);
        // Once the mapping exists the descriptor is no longer needed; closing it below keeps the
        // mapping valid until munmap.
        m_data = static_cast<const unsigned char*>(data);
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (m_data)
        ::munmap(const_cast<unsigned char*>(m_data), m_size);
}

} // namespace velkor
