// The three builds of the updater share everything but a few window-procedure and
// message-loop choices; each main hands its build to the shared code.
#pragma once

namespace renovix {

enum class UpdaterBuild { kPocketPc, kSmartphone1, kSmartphone2 };

struct UpdaterProfile {
    UpdaterBuild build = UpdaterBuild::kPocketPc;

    bool IsSmartphone() const { return build != UpdaterBuild::kPocketPc; }
    // Accelerator table, shell activation, setting changes, the close and About commands.
    bool HasPocketPcShell() const { return build == UpdaterBuild::kPocketPc; }
    // The first Smartphone build only moves its window into place; the others also raise it.
    bool RaisesWindow() const { return build != UpdaterBuild::kSmartphone1; }
    // The first Smartphone build starts the reader from the completion message itself.
    bool StartsReaderOnCompletion() const { return build == UpdaterBuild::kSmartphone1; }
};

}  // namespace renovix
