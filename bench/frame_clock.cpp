// Loaded into a measured program (LD_PRELOAD) to tell the probe when its
// frames start: the time of the timer's first start, from which the beats
// count, for each flip the moment the loop last woke before it (the
// frame's start) and the moment the flip returned, and each moment the
// timer was stopped (the program's loop let it sleep). Written, in
// nanoseconds of the monotonic clock, to the file named by
// GORVANE_FRAME_CLOCK:
//   start NS
//   frame WOKE_NS FLIPPED_NS
//   stop NS
// The program itself is not changed: each call goes on to the library.
#include <allegro5/allegro.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* clockFile()
{
    static std::FILE* file = [] {
        const char* path = std::getenv("GORVANE_FRAME_CLOCK");
        return path != nullptr ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

long long now()
{
    timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1000000000LL + time.tv_nsec;
}

long long lastWoke = 0;
bool started = false;

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void al_start_timer(ALLEGRO_TIMER* timer)
{
    static const auto real = next<void (*)(ALLEGRO_TIMER*)>("al_start_timer");
    if (!started && clockFile() != nullptr) {
        started = true;
        std::fprintf(clockFile(), "start %lld\n", now());
    }
    real(timer);
}

void al_stop_timer(ALLEGRO_TIMER* timer)
{
    static const auto real = next<void (*)(ALLEGRO_TIMER*)>("al_stop_timer");
    real(timer);
    if (clockFile() != nullptr) std::fprintf(clockFile(), "stop %lld\n", now());
}

void al_wait_for_event(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event)
{
    static const auto real =
        next<void (*)(ALLEGRO_EVENT_QUEUE*, ALLEGRO_EVENT*)>("al_wait_for_event");
    real(queue, event);
    lastWoke = now();
}

bool al_wait_for_event_timed(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event, float seconds)
{
    static const auto real =
        next<bool (*)(ALLEGRO_EVENT_QUEUE*, ALLEGRO_EVENT*, float)>("al_wait_for_event_timed");
    const bool got = real(queue, event, seconds);
    lastWoke = now();
    return got;
}

bool al_get_next_event(ALLEGRO_EVENT_QUEUE* queue, ALLEGRO_EVENT* event)
{
    static const auto real =
        next<bool (*)(ALLEGRO_EVENT_QUEUE*, ALLEGRO_EVENT*)>("al_get_next_event");
    const bool got = real(queue, event);
    lastWoke = now();
    return got;
}

void al_flip_display()
{
    static const auto real = next<void (*)()>("al_flip_display");
    real();
    if (clockFile() != nullptr) {
        std::fprintf(clockFile(), "frame %lld %lld\n", lastWoke, now());
        std::fflush(clockFile());
    }
}
}
