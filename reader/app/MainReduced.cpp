// The reduced Smartphone reader.
#include "ReaderMain.h"

int main(int argc, char** argv)
{
    return RunReader(BuildProfile::Reduced, argc, argv);
}
