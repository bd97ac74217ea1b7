// Preloaded into the fetch program by its test: holds back the TLS library's
// clean-up of each ending thread by KORV_TEST_THREAD_EXIT_DELAY_US
// microseconds, so that a thread can still be ending while the program exits.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

using Destructor = void (*)(void*);

Destructor heldBack = nullptr;  // the TLS library's clean-up of one thread's state

void delayedCleanUp(void* state)
{
    const char* delay = std::getenv("KORV_TEST_THREAD_EXIT_DELAY_US");
    usleep(delay ? useconds_t(std::atoi(delay)) : 0);
    heldBack(state);
}

bool comesFromTheTlsLibrary(Destructor destructor)
{
    Dl_info info;
    return dladdr(reinterpret_cast<void*>(destructor), &info) != 0 && info.dli_fname != nullptr &&
           std::strstr(info.dli_fname, "libcrypto") != nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int pthread_key_create(pthread_key_t* key,
                                                                         Destructor destructor) noexcept
{
    static const auto create =
        reinterpret_cast<int (*)(pthread_key_t*, Destructor)>(dlsym(RTLD_NEXT, "pthread_key_create"));
    if (destructor != nullptr && heldBack == nullptr && comesFromTheTlsLibrary(destructor)) {
        heldBack = destructor;
        destructor = delayedCleanUp;
    }
    return create(key, destructor);
}
