/*
 * Names a file by its decimal id and extension (42 and .dat give 42.dat), then builds its folder
 * path.
 */
#include "IdFilePath.h"

#include "DataFolders.h"
#include "StringHelpers.h"

int BuildIdFilePath(int baseKind, int folderKind, uint32_t id, const char16_t* extension, char16_t* out)
{
    char16_t name[24] = {};
    UIntToWStr(id, name, 10);
    if (!WStrAppendBounded(name, extension, 24))
        return 0;
    return DataFolders::Instance().BuildPath(baseKind, folderKind, name, out) && out[0];
}
