// Preloaded into the editor by the tests (LD_PRELOAD): from the moment it
// is sent SIGUSR2, its memory has run out as it does when a limit is
// reached with the heap full, or a library has leaked it all: an
// allocation gets only room that was freed since. An address-space limit
// alone can't show that, as the heap's free room still serves small
// allocations under it.
#include <malloc.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<bool> ranOut{false};
// The bytes freed since memory ran out, which may be taken again.
std::atomic<long long> freedRoom{0};

extern "C" void runOut(int)
{
    ranOut.store(true);
}

[[gnu::constructor]] void listenForTheSignal()
{
    struct sigaction action = {};
    action.sa_handler = runOut;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &action, nullptr);
}

bool take(std::size_t size)
{
    if (!ranOut.load()) return true;
    long long room = freedRoom.load();
    const auto wanted = static_cast<long long>(size);
    while (room >= wanted) {
        if (freedRoom.compare_exchange_weak(room, room - wanted)) return true;
    }
    errno = ENOMEM;
    return false;
}

void giveBack(std::size_t size)
{
    if (ranOut.load()) freedRoom += static_cast<long long>(size);
}

}  // namespace

extern "C" void* malloc(std::size_t size) noexcept
{
    return take(size) ? __libc_malloc(size) : nullptr;
}

extern "C" void free(void* block) noexcept
{
    if (block != nullptr) giveBack(malloc_usable_size(block));
    __libc_free(block);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept
{
    if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
    return take(count * size) ? __libc_calloc(count, size) : nullptr;
}

extern "C" void* realloc(void* block, std::size_t size) noexcept
{
    if (block == nullptr) return malloc(size);
    const std::size_t before = malloc_usable_size(block);
    if (size > before && !take(size - before)) return nullptr;
    void* const moved = __libc_realloc(block, size);
    if (moved != nullptr && size < before) giveBack(before - size);
    return moved;
}

extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return take(size) ? __libc_memalign(alignment, size) : nullptr;
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return memalign(alignment, size);
}

extern "C" int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
{
    void* const made = memalign(alignment, size);
    if (made == nullptr) return ENOMEM;
    *block = made;
    return 0;
}
