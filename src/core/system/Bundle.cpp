#include "system/Bundle.h"

#include <system_error>

namespace korv::Bundle {

namespace {

std::filesystem::path executable()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace

std::filesystem::path root()
{
    static const std::filesystem::path bundle = executable().parent_path().parent_path().parent_path();
    return bundle;
}

}  // namespace korv::Bundle
