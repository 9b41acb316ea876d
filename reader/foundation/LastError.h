// The reason of the last network failure, written by the worker and read by the screens.
#pragma once

#include <cstdint>

void SetLastErrorCode(uint32_t code);
uint32_t GetLastErrorCode();

// The device's storage refused what arrived: no room left, or a folder that cannot be
// written. Told apart from the network's failures so that the screens can say which.
constexpr uint32_t kErrorStorageFull = 243;
constexpr uint32_t kErrorStorageLocked = 244;
// The tip (by number) that tells the user of a storage error; 0 for any other error.
int StorageErrorTip(uint32_t error);
// The storage error behind this thread's last refused file change, 0 when there was none.
uint32_t StorageErrorOfLastFileChange();
