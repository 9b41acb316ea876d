// A stand-in for the running reader in the updater's process tests: one top-level window
// with the reader's title, registered through the platform like the reader's, that runs
// until it is asked to close. It notes in LOG when its window is up and when it closes.
//
// Usage: standin_reader TITLE LOG
#include <fstream>
#include <string>

#include "platform/PlatformText.h"
#include "platform/Windowing.h"

namespace {

std::string g_log;

void Note(const std::string& line)
{
    std::ofstream(g_log, std::ios::app) << line << '\n';
}

plat::Result ReaderProc(plat::Handle window, uint32_t msg, plat::WParam wparam, plat::LParam lparam)
{
    if (msg == plat::MsgClose)
        Note("closing");
    if (msg == plat::MsgDestroy)
        plat::PostQuitMessage(0);
    return plat::DefWindowProc(window, msg, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    g_log = argv[2];
    const std::u16string className = u"StandInReader";
    plat::RegisterWindowClass(className, ReaderProc);
    if (!plat::CreateWindow(className, plat::Utf8ToUtf16(argv[1]), plat::StyleVisible))
        return 1;
    Note("up");
    plat::Message msg;
    while (plat::GetMessage(&msg))
        plat::DispatchMessage(msg);
    return 0;
}
