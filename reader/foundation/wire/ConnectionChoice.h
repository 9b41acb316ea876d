// Choosing how the reader reaches the network: recognised from the active dial-up
// connection's name, or by opening the Internet or WAP destination network. The
// result is kept in the settings record's connection type.
#pragma once

// 1 when a connection is there or was opened, else the result of the last attempt.
int ChooseConnectionType();
// 1 when the platform opened the network, else 0.
int EstablishInternetConnection();
int EstablishWapConnection();
// The connection type an entry name stands for, 0 when it names none.
int ConnectionTypeForEntry(const char16_t* name);

// A build that chooses its connection its own way installs it here: it then runs first
// thing at the start of the application, in place of ChooseConnectionType.
using ConnectionStarter = int (*)();
void SetConnectionStarter(ConnectionStarter starter);
ConnectionStarter GetConnectionStarter();
