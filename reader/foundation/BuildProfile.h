// Which reader build is running; each build's main hands it to the shared code, which
// otherwise does not depend on the build.
#pragma once

enum class BuildProfile { PocketPc, Smartphone, Reduced };

// What the shell keeps as its instance: the build it belongs to.
struct AppInstance {
    BuildProfile profile = BuildProfile::PocketPc;
};
