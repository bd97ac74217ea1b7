/*
 * Closes the descriptor it owns: silently on destruction, with an error thrown from close().
 */
#include "importer/FileDescriptor.h"

#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace korv {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileDescriptor::close()
{
    int fd = fd_;
    // Forgotten first, so the destructor never closes the number again.
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category());
}

}  // namespace korv
