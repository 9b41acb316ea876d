// Counting semaphore; created with a maximum and an initial count of zero.
#pragma once

namespace plat { class CountingSemaphore; }

class Semaphore {
public:
    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    ~Semaphore();

    int Create(long maxCount);
    void Wait();
    int Release();
    void Close();

private:
    plat::CountingSemaphore* m_handle = nullptr;
};
