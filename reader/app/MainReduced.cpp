// The reduced Smartphone reader.
#include "ReaderMain.h"
#include "ReducedBuild.h"

int main(int argc, char** argv)
{
    // The reduced build carries no feeds.
    return RunReader(kReducedBuild, nullptr, argc, argv);
}
