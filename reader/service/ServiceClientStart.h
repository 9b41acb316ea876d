// Connects the service client to the shell at start: the shared lists are the event
// router's, worker notifications go to the main window, and the shell's and the screens'
// requests (the login and the clock tick among them) reach the protocol and the worker
// through its TransactionRequests. The worker itself starts with the first request.
#pragma once

void StartServiceClient();

// How long the reader waits at exit for a running transaction to save and stop.
constexpr unsigned kServiceStopWaitMs = 2000;
// At exit, after the window has gone: stops the worker. 0 when it did not stop in time.
int StopServiceClient();
