// Whole-value access to record fields that the UI thread and the worker share (the
// settings and private settings records): each read and write is one atomic access, so
// neither thread ever sees a torn or stale-cached value.
#pragma once

#include <atomic>

template <class T>
T LoadShared(const T& field)
{
    // The field itself is never const (the records are plain data); only the caller's view is.
    return std::atomic_ref<T>(const_cast<T&>(field)).load();
}

template <class T>
void StoreShared(T& field, T value)
{
    std::atomic_ref<T>(field).store(value);
}

// A counter one thread moves while the other reads it.
template <class T>
void AddShared(T& field, T amount)
{
    std::atomic_ref<T>(field).fetch_add(amount);
}
