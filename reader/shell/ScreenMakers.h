// Installs the account screen and the screen manager as the controller's screens.
#pragma once

void InstallScreens();
