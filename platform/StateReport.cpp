/*
 * Keeps the single installed reporter; each SetStateReporter replaces it, and null uninstalls it.
 */
#include "StateReport.h"

namespace plat {

namespace {

StateReporter g_reporter = nullptr;

}  // namespace

void SetStateReporter(StateReporter reporter)
{
    g_reporter = reporter;
}

std::string ReportState()
{
    return g_reporter ? g_reporter() : std::string("no state reporter");
}

}  // namespace plat
