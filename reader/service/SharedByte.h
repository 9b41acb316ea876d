// Whole-value access to record fields that the UI thread and the worker share (the
// settings and private settings records): each read and write is one atomic access, so
// neither thread ever sees a torn or stale-cached value.
#pragma once

#include <atomic>

template <class T>
T LoadShared(T& field)
{
    return std::atomic_ref<T>(field).load();
}

template <class T>
void StoreShared(T& field, T value)
{
    std::atomic_ref<T>(field).store(value);
}
