// The screen manager makes its download board here, so that the board's owner interface
// stays the board's business.
#pragma once

class SysMSGInterface;
class UIBoard;

// A new download board over the live manager (type: its start page, variant 0 messages,
// 1 current download), with the previous-focus key Up.
UIBoard* MakeDownloadBoard(int type, int variant);
// The board's handler of routed messages; NULL for any other board.
SysMSGInterface* DownloadBoardHandler(UIBoard* board);
