// The worker as the reader installs it, where it does more than hand a call on: download
// records are changed under the download list's own lock and saved only when asked and
// changed.
#include "ClientFilesFixture.h"

#include "ClientLists.h"
#include "KVCommProtocol.h"
#include "KVDownloadList.h"
#include "LoadListRecord.h"
#include "TransactionRequests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <thread>

namespace {

class TransactionRequestsTest : public ClientFilesFixture {
protected:
    void SetUp() override
    {
        ClientFilesFixture::SetUp();
        auto* r = new (std::malloc(sizeof(LoadListRecord))) LoadListRecord();
        r->magazineId = 1;
        r->downloadState = 2;
        ClientLists::Downloads().Append(r);
        ASSERT_TRUE(KVDownloadList::Save());
    }

    // The record as the next start of the program finds it.
    static LoadListRecord Reloaded()
    {
        ClientLists::Downloads().RemoveAll();
        EXPECT_TRUE(KVDownloadList::Load());
        LoadListRecord* r = KVDownloadList::FindRecord(1);
        return r ? *r : LoadListRecord{};
    }

    struct Edit {
        uint8_t mark = 0;
        int answer = 1;
        int calls = 0;
        bool listHeld = false;
    };
    static int SetMark(LoadListRecord* record, void* context)
    {
        auto* edit = static_cast<Edit*>(context);
        ++edit->calls;
        record->viewMark = edit->mark;
        // Another thread (the worker) cannot take the list while the record changes.
        std::thread([edit] {
            edit->listHeld = !KVDownloadList::Lock().try_lock();
            if (!edit->listHeld)
                KVDownloadList::Lock().unlock();
        }).join();
        return edit->answer;
    }

    TransactionRequests worker;
};

TEST_F(TransactionRequestsTest, RecordsChangeUnderTheListsLockAndAreSavedWhenAskedAndChanged)
{
    struct Case {
        int answer;
        int save;
        uint8_t saved;  // the mark the next start finds
    } cases[] = {
        {1, 1, 5},
        {0, 1, 5},  // the change answered 0: not saved
        {1, 0, 5},  // not asked to save
    };
    uint8_t mark = 5;
    for (const Case& c : cases) {
        Edit edit;
        edit.mark = mark++;
        edit.answer = c.answer;
        EXPECT_EQ(worker.EditDownloadRecord(1, &SetMark, &edit, c.save), c.answer);
        EXPECT_EQ(edit.calls, 1);
        EXPECT_TRUE(edit.listHeld);
        EXPECT_EQ(KVDownloadList::FindRecord(1)->viewMark, edit.mark) << "changed in place";
        EXPECT_EQ(Reloaded().viewMark, c.saved);
    }

    Edit none;
    EXPECT_EQ(worker.EditDownloadRecord(2, &SetMark, &none, 1), 0);
    EXPECT_EQ(none.calls, 0) << "no record, no change";
}

// The boards ask whether a magazine's charge is already taken through the worker: the answer
// is the service's own list; a program without the service client has none.
TEST_F(TransactionRequestsTest, ListedIdsAreTheServicesFlaggedOnes)
{
    KVCommProtocol::Instance().ClearFlaggedIds();
    KVCommProtocol::Instance().AddFlaggedId(42);
    WorkerRequests none;
    struct Case {
        uint32_t id;
        int listed;
    } cases[] = {{42, 1}, {43, 0}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(worker.HasListedId(c.id), c.listed) << c.id;
        EXPECT_EQ(none.HasListedId(c.id), 0) << c.id;
    }
    EXPECT_EQ(none.IsIdle(), 1);
    KVCommProtocol::Instance().ClearFlaggedIds();
}

}  // namespace
