/*
 * Owns one platform counting semaphore. Create replaces any previous one with a fresh one that
 * starts at zero, and Wait and Release do nothing or answer 0 while none is open.
 */
#include "Semaphore.h"

#include "platform/PlatformSync.h"

Semaphore::~Semaphore()
{
    Close();
}

int Semaphore::Create(long maxCount)
{
    Close();
    m_handle = new plat::CountingSemaphore(0, maxCount);
    return 1;
}

void Semaphore::Wait()
{
    if (m_handle)
        m_handle->Wait();
}

int Semaphore::Release()
{
    return m_handle && m_handle->Release(1) ? 1 : 0;
}

void Semaphore::Close()
{
    delete m_handle;
    m_handle = nullptr;
}
