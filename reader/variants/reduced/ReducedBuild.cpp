#include "ReducedBuild.h"

#include "KVMagAddMark.h"
#include "KVMagDialog.h"
#include "KVMagMarkMenu.h"
#include "KVMagShow.h"
#include "ReducedLayout.h"

namespace {

// The bookmark dialogs are driven by the soft keys; their buttons stand at the screen's foot.
const KVMagDialog::ButtonTable kMarkButtons{reduced::kMarkOk, reduced::kMarkCancel};
const KVMagAddMark::BuildTable kAddMark{0, reduced::kMarkNameBox, reduced::kMarkPanel};
// Four and five entries would run off the short screen below the bookmark entry.
const KVMagMarkMenu::BuildTable kMarkMenu{{5, 5, 4, 3}};
const KVMagShow::BuildTable kViewer{1, 1};

}  // namespace

void InstallReducedBuild()
{
    KVMagDialog::InstallButtonTable(kMarkButtons);
    KVMagAddMark::InstallBuildTable(kAddMark);
    KVMagMarkMenu::InstallBuildTable(kMarkMenu);
    KVMagShow::InstallBuildTable(kViewer);
}

void InstallReducedScreens()
{
}
