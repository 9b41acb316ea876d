#include "ReducedBuild.h"

#include "ActivityRecord.h"
#include "ActivityUpload.h"

void InstallReducedBuild()
{
    // Usage statistics: the viewer's visits are recorded and the worker uploads them.
    ActivityRecord::SetRecording(1);
    ActivityUpload::Install();
}

void InstallReducedScreens()
{
}
