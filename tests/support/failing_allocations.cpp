#include "failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// How many allocations may still succeed; none counted while negative.
std::atomic<long> allowed{-1};
std::atomic<long> failures{0};

void* allocate(std::size_t size)
{
    if (allowed.load() >= 0 && allowed.fetch_sub(1) <= 0) {
        allowed.store(0);
        failures.fetch_add(1);
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void failAllocationsFrom(long count)
{
    failures.store(0);
    allowed.store(count > 0 ? count - 1 : 0);
}

long stopFailingAllocations()
{
    allowed.store(-1);
    return failures.load();
}

// Every form the program uses, each pair from malloc and free, so that no
// allocator sees memory it didn't give (the sanitizers check the pairs).
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
