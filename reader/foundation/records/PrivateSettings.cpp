/*
 * Converts PrivateSettings to and from its 32-byte form field by field; the spare bytes are
 * carried through, so a read followed by a write keeps them.
 */
#include "PrivateSettings.h"

#include "CSendPacket.h"
#include "KVMemReader.h"

void PrivateSettings::SetDefaults()
{
    // Clearing first leaves every field other than the two switches at zero.
    Clear();
    autoDownload = 1;
    autoLogin = 1;
}

void PrivateSettings::Read(const uint8_t bytes[kSize])
{
    KVMemReader in(bytes, kSize);
    in.ReadByte(&viewMode);
    in.ReadByte(&textSize);
    in.ReadByte(&autoDownload);
    in.ReadBytes(accountText, kAccountTextSize);
    // The offsets follow from the sizes: accountText fills bytes 3 to 18, so lastMagazineId lands
    // at 20, lastPageIndex at 24 and autoLogin at 28, ending at 32.
    in.ReadByte(&spare19);
    in.ReadDword(&lastMagazineId);
    in.ReadWord(&lastPageIndex);
    in.ReadBytes(spare26, sizeof(spare26));
    in.ReadDword(&autoLogin);
}

void PrivateSettings::Write(uint8_t bytes[kSize]) const
{
    CSendPacket out(bytes, kSize);
    out.WriteByte(viewMode);
    out.WriteByte(textSize);
    out.WriteByte(autoDownload);
    out.WriteBytes(accountText, kAccountTextSize);
    out.WriteByte(spare19);
    out.WriteDword(lastMagazineId);
    out.WriteWord(lastPageIndex);
    out.WriteBytes(spare26, sizeof(spare26));
    out.WriteDword(autoLogin);
}
