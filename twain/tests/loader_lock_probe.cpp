// A library whose loading tells whether a thread can end while the dynamic loader's lock is
// held: its constructor runs under that lock, starts a thread that ends at once with
// pthread_exit and waits a long while for it. ProbeThreadEnded() gives the answer.
#include <pthread.h>
#include <time.h>

namespace {

bool started = false;
bool ended = false;
pthread_t thread;

void* End(void*) {
    pthread_exit(nullptr);
}

__attribute__((constructor)) void Probe() {
    started = ::pthread_create(&thread, nullptr, End, nullptr) == 0;
    if (!started) return;
    timespec deadline{};
    ::clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 20;
    ended = ::pthread_timedjoin_np(thread, nullptr, &deadline) == 0;
}

}  // namespace

// 1 when the thread ended while the library was being loaded. A thread that could not end then
// does so once the loader is free, and is joined here.
extern "C" __attribute__((visibility("default"))) int ProbeThreadEnded() {
    if (started && !ended) {
        ::pthread_join(thread, nullptr);
        started = false;
    }
    return ended ? 1 : 0;
}
