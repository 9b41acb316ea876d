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

// The customisation board as on the Pocket PC, but its soft keys' light faces take a plain
// dark caption.
const CustomizePerSon::BuildTable kCustomize = [] {
    CustomizePerSon::BuildTable table = CustomizePerSon::kPocketPc;
    table.softCaptionRgb[0] = 36;
    table.softCaptionRgb[1] = 60;
    table.softCaptionRgb[2] = 113;
    table.softCaptionEmbossed = false;
    return table;
}();

}  // namespace

const ReaderBuild kSmartphoneBuild{
    .addMark = &kAddMark,
    .customize = &kCustomize,
    .options = &kOptions,
    .userRegMaker = &KVUserRegSmartphone::Make,
};
