/*
 * Wraps a heap-allocated platform recursive lock, so one thread may enter it again. Delete frees
 * the lock and turns Enter and Leave into no-ops until Init makes a new one.
 */
#include "CriticalSection.h"

#include "platform/PlatformSync.h"

CriticalSection::CriticalSection() : m_lock(new plat::RecursiveLock) {}

CriticalSection::~CriticalSection()
{
    Delete();
}

int CriticalSection::Init()
{
    if (!m_lock)
        m_lock = new plat::RecursiveLock;
    m_ready = true;
    return 1;
}

void CriticalSection::Enter()
{
    if (m_lock)
        m_lock->Enter();
}

void CriticalSection::Leave()
{
    if (m_lock)
        m_lock->Leave();
}

int CriticalSection::Delete()
{
    delete m_lock;
    m_lock = nullptr;
    m_ready = false;
    return 1;
}
