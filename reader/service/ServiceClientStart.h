// Connects the service client to the shell at start: the shared lists are the event
// router's, worker notifications go to the main window, and the shell's login request and
// clock tick reach the protocol and the worker. The worker itself starts with the first
// request.
#pragma once

void StartServiceClient();
// At the end: the worker finishes its request before the program's objects go.
void FinishServiceClient();
