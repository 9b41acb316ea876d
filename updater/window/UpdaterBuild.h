// The three builds of the updater share everything but a few window-procedure and
// message-loop choices; each main hands its build to the shared code.
#pragma once

#include "platform/Surface.h"

namespace renovix {

enum class UpdaterBuild { kPocketPc, kSmartphone1, kSmartphone2 };

struct UpdaterProfile {
    UpdaterBuild build = UpdaterBuild::kPocketPc;
    // The screen of the phones whose program folder the build serves: its window covers it.
    plat::Size screen{240, 320};

    bool IsSmartphone() const { return build != UpdaterBuild::kPocketPc; }
    // Accelerator table, shell activation, setting changes, the close and About commands.
    bool HasPocketPcShell() const { return build == UpdaterBuild::kPocketPc; }
    // The first Smartphone build only moves its window into place; the others also raise it.
    bool RaisesWindow() const { return build != UpdaterBuild::kSmartphone1; }
    // The first Smartphone build starts the reader from the completion message itself.
    bool StartsReaderOnCompletion() const { return build == UpdaterBuild::kSmartphone1; }
};

// Each build as its program is made: the second Smartphone build lies in the program folder
// of the 176 x 220 phones, the others in those of the 240 x 320 ones.
inline UpdaterProfile ProfileOf(UpdaterBuild build)
{
    UpdaterProfile profile{build};
    if (build == UpdaterBuild::kSmartphone2)
        profile.screen = plat::Size{176, 220};
    return profile;
}

}  // namespace renovix
