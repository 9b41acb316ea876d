#include "KVMagBuildTable.h"

namespace {

const KVMagBuildTable* g_table = &KVMagBuildTable::kFull;

}  // namespace

const KVMagBuildTable KVMagBuildTable::kFull{16, 0, 0, 0, 0, 295, 0xFFFFFFFF};
const KVMagBuildTable KVMagBuildTable::kReduced{4, 1, 3, 16, 1, 194, 0xFFFF};

void KVMagBuildTable::Install(const KVMagBuildTable& table)
{
    g_table = &table;
}

const KVMagBuildTable& KVMagBuildTable::Get()
{
    return *g_table;
}
