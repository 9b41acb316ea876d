// Renovix, the Pocket PC build.
#include "UpdaterProgram.h"

int main()
{
    return renovix::WinMain(renovix::ProfileOf(renovix::UpdaterBuild::kPocketPc));
}
