// The screen manager's switch to a system message and back: the download board hands over
// the chosen message's id, the manager asks for the message and shows it full screen; the
// way back rebuilds the home screen on the message page with the row the user left. They
// live beside the message viewer, so a build without the feeds carries none of them; the
// manager reaches them through the system-message hooks (KVMain::OnMessageChosen and
// OnViewerBack forward here).
#pragma once

class KVMain;

class MessageSwitch {
public:
    static int OpenMessage(KVMain& main);
    static int BackToMessages(KVMain& main);
};
