// The name of a magazine's file, from the lists that know its title and issue.
#include "KVCommProtocol.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "KVDownloadList.h"
#include "KVMagFileWriter.h"
#include "LoadListRecord.h"
#include "SharedByte.h"

int KVCommProtocol::MagFileName(uint32_t magazineId, int mode, char16_t* out)
{
    if (mode == 1 || mode == 2) {
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        LockedPtrList& downloads = ClientLists::Downloads();
        for (uint16_t i = 0; i < downloads.GetCount(); ++i) {
            const auto* r = static_cast<const LoadListRecord*>(downloads.GetAt(i));
            if (r && r->magazineId == magazineId) {
                KVMagFileWriter::MagFileName(r->title, r->issue, r->otherLayout, out);
                return 1;
            }
        }
    }
    if (mode == 0 || mode == 2) {
        const uint8_t screenClass = LoadShared(AppController::Instance().GetSettings().screenClass);
        LockedPtrList& catalog = ClientLists::Catalog();
        LockedPtrList::Hold hold(catalog);
        for (uint16_t i = 0; i < catalog.GetCount(); ++i) {
            const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i));
            const CatalogIssue* issue = r ? r->FindIssue(magazineId) : nullptr;
            if (issue) {
                KVMagFileWriter::MagFileName(r->title, r->second, issue->screenClass != screenClass ? 1 : 0, out);
                return 1;
            }
        }
    }
    KVMagFileWriter::MagFileName(nullptr, nullptr, 0, out);
    return 0;
}
