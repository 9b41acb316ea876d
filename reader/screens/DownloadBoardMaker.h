// The screen manager makes its download board here, so that the board's owner interface
// stays the board's business.
#pragma once

class DownloadBoardHost;
class downUIBoard;

// The board a build makes over the manager's host; the Pocket PC's is downUIBoard itself.
using DownloadBoardFactory = downUIBoard* (*)(DownloadBoardHost* host, int type, int variant);
void InstallDownloadBoardMaker(DownloadBoardFactory factory);

// A new download board over the live manager (type: its start page, variant 0 messages,
// 1 current download), with the previous-focus key Up.
downUIBoard* MakeDownloadBoard(int type, int variant);
