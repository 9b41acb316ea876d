#include "TransactionRequests.h"

#include "AppController.h"
#include "KVCommTransaction.h"
#include "MagazinePageRequests.h"

int TransactionRequests::PostRequest(uint32_t code, uint32_t a, uint32_t b, uint32_t priority)
{
    return KVCommTransaction::Instance().PostRequest(code, a, b, priority);
}

int TransactionRequests::PostTextRequest(uint32_t code, const char* text, uint32_t b, uint32_t priority)
{
    return KVCommTransaction::Instance().PostTextRequest(code, text, b, priority);
}

int TransactionRequests::HasLocalData(uint32_t notification, uint32_t a, uint32_t b)
{
    return KVCommTransaction::Instance().HasLocalData(notification, a, b);
}

void TransactionRequests::CancelReadingDownload()
{
    KVCommTransaction::Instance().CancelReadingDownload();
}

int TransactionRequests::RequestAccountUpdate(const char* field1, const char* field2, const char16_t* field3)
{
    return KVCommTransaction::Instance().RequestAccountUpdate(field1, field2, field3);
}

int TransactionRequests::RequestRecommend(const char16_t* name, uint32_t count, const char* numbers)
{
    return KVCommTransaction::Instance().RequestRecommend(name, count, numbers);
}

void TransactionRequests::AddToDownloadList(uint32_t magazineId, int mode)
{
    KVCommTransaction::Instance().AddToDownloadList(magazineId, mode);
}

void TransactionRequests::PauseDownload(uint32_t magazineId)
{
    KVCommTransaction::Instance().PauseDownload(magazineId);
}

void TransactionRequests::DeleteMagazine(uint32_t magazineId)
{
    KVCommTransaction::Instance().DeleteMagazine(magazineId);
}

void TransactionRequests::SetAutoDownload(uint32_t magazineId, int on)
{
    KVCommTransaction::Instance().SetAutoDownload(magazineId, on);
}

int TransactionRequests::IsStalled(uint32_t magazineId)
{
    return KVCommTransaction::Instance().IsStalled(magazineId);
}

void TransactionRequests::RequestPages(uint32_t magazineId, const uint32_t* pageIds, uint32_t count)
{
    AppController::Instance().MarkPagesWanted(magazineId, pageIds, count);
}

void TransactionRequests::SetReadingPage(uint16_t pageIndex)
{
    SetWantedReadingPage(pageIndex);
}
