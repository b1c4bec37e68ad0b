// A test program's operator new that can be made to fail: the nth allocation from the arming
// throws std::bad_alloc, once.
#pragma once

namespace veskor::testing {

// n > 0: the nth operator new from now fails; 0: none does.
void FailNthNew(long n);
// Whether the armed allocation failed since FailNthNew.
bool NthNewFailed();

// While it lives, the test's own allocations are not counted.
class UncountedNew {
public:
    UncountedNew();
    ~UncountedNew();
    UncountedNew(const UncountedNew&) = delete;
    UncountedNew& operator=(const UncountedNew&) = delete;

private:
    long saved_;
};

}  // namespace veskor::testing
