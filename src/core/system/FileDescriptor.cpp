/*
 * Owns one descriptor number, with a negative value for none.
 */
#include "core/system/FileDescriptor.h"

#include <unistd.h>
#include <cerrno>
#include <system_error>
#include <utility>

namespace korv {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FileDescriptor::close()
{
    int fd = fd_;
    // Cleared before the close, so that after a throw below the destructor does not close the same
    // number again.
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category());
}

}  // namespace korv
