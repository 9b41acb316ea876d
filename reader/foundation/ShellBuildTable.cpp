/*
 * Offers a full and a reduced table; Get answers kFull until Install points it elsewhere, keeping
 * only the address, so an installed table must outlive every later Get.
 */
#include "ShellBuildTable.h"

namespace {

const ShellBuildTable* g_table = &ShellBuildTable::kFull;

}  // namespace

const ShellBuildTable ShellBuildTable::kFull{258, 1, 0, 0, 1, 10};
const ShellBuildTable ShellBuildTable::kReduced{257, 258, 1, 1, 0, 1};

void ShellBuildTable::Install(const ShellBuildTable& table)
{
    g_table = &table;
}

const ShellBuildTable& ShellBuildTable::Get()
{
    return *g_table;
}
