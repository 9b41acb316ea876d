// Where the shell, the screens and the viewer reach the service client, which links in on
// top of the foundation and installs its worker here at start. Every request to the worker
// goes through the one it installed.
#pragma once

class WorkerRequests;

class ServiceHooks {
public:
    // The one way the shell, every screen, board and the viewer reach the worker; the service
    // client installs its worker at start, tests a fake in its place. NULL: none, the worker
    // of a program without the service client (it takes nothing and answers 0).
    static void SetWorkerRequests(WorkerRequests* worker);
    static WorkerRequests& Worker();
};
