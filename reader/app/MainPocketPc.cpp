// The Pocket PC reader.
#include "ReaderMain.h"

int main(int argc, char** argv)
{
    return RunReader(BuildProfile::PocketPc, argc, argv);
}
