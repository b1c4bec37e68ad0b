// The replaced operator new and delete of a test program, over malloc and free.
#include "failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// The count of calls to new up to and including the failing one. After FailNthNew(3) two calls
// pass, and the third finds 1 and throws. At 0 nothing is counted.
std::atomic<long> countdown{0};
std::atomic<bool> failed{false};
}  // namespace

namespace veskor::testing {

void FailNthNew(long n) {
    failed = false;
    countdown = n;
}

bool NthNewFailed() {
    return failed;
}

UncountedNew::UncountedNew() : saved_(countdown.exchange(0)) {}

UncountedNew::~UncountedNew() {
    countdown = saved_;
}

}  // namespace veskor::testing

void* operator new(std::size_t size) {
    // fetch_sub returns the value before the subtraction, so the call that takes the count from 1
    // to 0 is the one that fails.
    if (countdown.load(std::memory_order_relaxed) > 0 && countdown.fetch_sub(1) == 1) {
        failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for a shortage.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
