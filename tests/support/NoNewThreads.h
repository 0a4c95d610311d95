#pragma once
// No thread can be started while one of these lives: the stack asked of
// every new thread is larger than the address space, so that starting one
// fails as it does when the system has no thread left to give.
#include <cstddef>
#include <pthread.h>

namespace kavro::test {

class NoNewThreads {
public:
    NoNewThreads()
    {
        had_ = ::pthread_getattr_default_np(&old_) == 0;
        pthread_attr_t huge;
        ::pthread_attr_init(&huge);
        ::pthread_attr_setstacksize(&huge, std::size_t(1) << 50);
        set_ = ::pthread_setattr_default_np(&huge) == 0;
        ::pthread_attr_destroy(&huge);
    }
    ~NoNewThreads()
    {
        if (!had_) return;
        if (set_) ::pthread_setattr_default_np(&old_);
        ::pthread_attr_destroy(&old_);
    }
    // Whether the default could be set (and can be put back).
    bool active() const { return had_ && set_; }
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

private:
    pthread_attr_t old_ {};
    bool had_ = false, set_ = false;
};

}  // namespace kavro::test
