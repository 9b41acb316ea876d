/*
 * Keeps a plain, non-atomic pointer to the installed shell table, starting at kFull; Install
 * stores the address, so the table must outlive its use.
 */
#include "ShellBuildTable.h"

namespace {

const ShellBuildTable* g_table = &ShellBuildTable::kFull;

}  // namespace

const ShellBuildTable ShellBuildTable::kFull{
    .firstVersion = 258,
    .firstClientWord = 1,
    .openNeedsLogin = false,
    .dropKeysBeforePen = false,
    .purgeSaveFolders = true,
    .rssPurgeDays = 10,
};

void ShellBuildTable::Install(const ShellBuildTable& table)
{
    g_table = &table;
}

const ShellBuildTable& ShellBuildTable::Get()
{
    return *g_table;
}
