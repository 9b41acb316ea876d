#include "SmartphoneBuild.h"

#include "KVUserRegSmartphone.h"

namespace {

// Keys and soft keys only: no input-method chooser in the dialogs.
const KVMagAddMark::BuildTable kAddMark{
    .inputMethods = false,
    .nameBox = KVMagAddMark::kNameBox,
    .panel = {},
};

// No input methods on the form either, and a clock on every option page.
const HighLevel::BuildTable kOptions{.inputMethods = false, .clockStrip = true};

}  // namespace

const ReaderBuild kSmartphoneBuild{
    .addMark = &kAddMark,
    .options = &kOptions,
    .userRegMaker = &KVUserRegSmartphone::Make,
};
