// What the reduced reader's start installs over the shared code. The shared code keeps the
// Pocket PC behaviour as every hook's default; this build changes it only through its
// numbers and flags, the hooks below the screens and the makers of the screens it
// replaces.
#pragma once

// Tables and hooks below the screens; runs before the worker starts.
void InstallReducedBuild();

// Makers of the screens this build replaces; runs after the shared makers are installed.
void InstallReducedScreens();
