// The four hooks the installer calls, with its arguments and return codes.
#include <cstdint>
#include <string>

#include "InstallExtension.h"

#define SETUP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::u16string FromInstaller(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

SETUP_EXPORT int Install_Init(void*, int, int, const char16_t*)
{
    return 0;
}

// The five counts are what the installer could not install; they change nothing here.
SETUP_EXPORT int Install_Exit(void* parent, const char16_t* installFolder, uint16_t, uint16_t, uint16_t, uint16_t,
                              uint16_t)
{
    try {
        return setup::RunInstallExit(parent, FromInstaller(installFolder), setup::SetupHost());
    } catch (...) {
        return setup::kInstallUndo;
    }
}

SETUP_EXPORT int Uninstall_Init(void*, const char16_t*)
{
    return 0;
}

SETUP_EXPORT int Uninstall_Exit(void*)
{
    return 0;
}
