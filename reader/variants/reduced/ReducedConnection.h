// How the reduced reader gets onto the network: its target phones carry two GPRS dial-up
// entries, the direct Internet one and the carrier's WAP one. The Internet entry is what
// the reader wants; a WAP link is hung up and the Internet network opened instead.
#pragma once

// The two entry names, exactly as the phones store them.
extern const char16_t kInternetEntry[];
extern const char16_t kWapEntry[];

// Over the active dial-up entries, first come first: the Internet entry gives 1; the WAP
// entry is hung up and gives 0 (hung up) or -1 (it refused). No entry of either gives 0;
// a listing that fails gives -1.
int CheckGprsEntry();
// Run first thing at the start: 1 when a usable link is up or was opened, else 0. It shows
// nothing and leaves the settings' connection type alone.
int EnsureGprsConnection();
