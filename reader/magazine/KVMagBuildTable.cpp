/*
 * Keeps the current page-layout table behind a pointer that starts at kFull; Install repoints it,
 * so every later Get returns the installed table, which must outlive those calls.
 */
#include "KVMagBuildTable.h"

namespace {

const KVMagBuildTable* g_table = &KVMagBuildTable::kFull;

}  // namespace

const KVMagBuildTable KVMagBuildTable::kFull{
    .areaActionTable = false,
    .keepAspect = false,
    .pictureMarginX = 0,
    .pictureMarginY = 0,
    .pictureBox = false,
    .backdropRows = 295,
    .catalogValueMask = 0xFFFFFFFF,
};

void KVMagBuildTable::Install(const KVMagBuildTable& table)
{
    g_table = &table;
}

const KVMagBuildTable& KVMagBuildTable::Get()
{
    return *g_table;
}
