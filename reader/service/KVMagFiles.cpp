// The name of a magazine's file, from the lists that know its title and issue. Two magazines
// may carry the same title, issue and layout mark (two editions of one issue, neither made
// for this screen): the second one's file then carries its id, so that no file ever holds
// two magazines. What the lists say of a magazine's name is kept until one of them changes:
// the download board asks at every row rebuild, and the check walks both lists.
#include "KVMagFiles.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVFileReader.h"
#include "KVMagFileWriter.h"
#include "KVMagFormat.h"
#include "KVMagHeader.h"
#include "KVMemSource.h"
#include "KVPageTable.h"
#include "KVPath.h"
#include "LoadListRecord.h"
#include "PageStateRecord.h"
#include "SharedByte.h"
#include "StringHelpers.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t kUnits = KVMagFileWriter::kNameUnits;
constexpr uint32_t kSuffixUnits = KVMagFileWriter::kNameSuffixUnits;
// Before the id in a name of its own.
constexpr char16_t kIdMark = u'~';

using FileName = std::array<char16_t, kUnits>;

struct RuleName {
    uint32_t magazineId;
    FileName name;
};

void NameOfRecord(const LoadListRecord& r, char16_t* out)
{
    KVMagFileWriter::MagFileName(r.title, r.issue, r.otherLayout, out);
}

// "L" when the edition was made for another screen class than this device's.
void NameOfIssue(const CatalogRecord& title, const CatalogIssue& issue, char16_t* out)
{
    const uint8_t screenClass = LoadShared(AppController::Instance().GetSettings().screenClass);
    KVMagFileWriter::MagFileName(title.title, title.second, issue.screenClass != screenClass ? 1 : 0, out);
}

// The rule's name of a magazine of the lists asked; 0 when neither of them has it.
int NameByRule(uint32_t magazineId, int lists, char16_t* out)
{
    if (lists == KVMagFiles::kDownloads || lists == KVMagFiles::kBothLists) {
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        LockedPtrList& downloads = ClientLists::Downloads();
        for (uint16_t i = 0; i < downloads.GetCount(); ++i) {
            const auto* r = static_cast<const LoadListRecord*>(downloads.GetAt(i));
            if (r && r->magazineId == magazineId) {
                NameOfRecord(*r, out);
                return 1;
            }
        }
    }
    if (lists == KVMagFiles::kCatalog || lists == KVMagFiles::kBothLists) {
        LockedPtrList& catalog = ClientLists::Catalog();
        LockedPtrList::Hold hold(catalog);
        for (uint16_t i = 0; i < catalog.GetCount(); ++i) {
            const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i));
            if (const CatalogIssue* issue = r ? r->FindIssue(magazineId) : nullptr) {
                NameOfIssue(*r, *issue, out);
                return 1;
            }
        }
    }
    KVMagFileWriter::MagFileName(nullptr, nullptr, 0, out);
    return 0;
}

// Every magazine both lists know, with the name the rule gives it (its download record's
// name before the catalog's, as for the magazine itself).
std::vector<RuleName> KnownNames()
{
    std::vector<RuleName> known;
    {
        std::lock_guard<std::recursive_mutex> guard(KVDownloadList::Lock());
        LockedPtrList& downloads = ClientLists::Downloads();
        for (uint16_t i = 0; i < downloads.GetCount(); ++i)
            if (const auto* r = static_cast<const LoadListRecord*>(downloads.GetAt(i))) {
                known.push_back({r->magazineId, {}});
                NameOfRecord(*r, known.back().name.data());
            }
    }
    const size_t listed = known.size();
    LockedPtrList& catalog = ClientLists::Catalog();
    LockedPtrList::Hold hold(catalog);
    for (uint16_t i = 0; i < catalog.GetCount(); ++i) {
        const CatalogRecord* r = CatalogRecord::From(catalog.GetAt(i));
        const uint32_t issues = r ? std::min<uint32_t>(r->issueCount, CatalogRecord::kKeptIssues) : 0;
        for (uint32_t e = 0; e < issues; ++e) {
            const CatalogIssue& issue = r->issues[e];
            const auto end = known.begin() + std::ptrdiff_t(listed);
            const bool inList =
                std::any_of(known.begin(), end, [&](const RuleName& k) { return k.magazineId == issue.magazineId; });
            if (issue.magazineId == 0 || inList)
                continue;
            known.push_back({issue.magazineId, {}});
            NameOfIssue(*r, issue, known.back().name.data());
        }
    }
    return known;
}

// The one search: the file of that name on the storage card, else in the program folder.
// Without a card the card's path is the program folder's, and that file is not tried twice.
int OpenNamed(const char16_t* name, KVFile* file, char16_t* path, int* onCard)
{
    char16_t tried[kMaxPath] = {};
    for (int base : {KVPath::kBaseCard, KVPath::kBaseProgram}) {
        if (!KVMagFiles::NamedPath(base, name, path) || WStrEqual(path, tried))
            continue;
        if (file->Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite)) {
            if (onCard)
                *onCard = base == KVPath::kBaseCard;
            return 1;
        }
        WStrCopy(tried, path);
    }
    return 0;
}

int Exists(const char16_t* name)
{
    KVFile file;
    char16_t path[kMaxPath] = {};
    return OpenNamed(name, &file, path, nullptr);
}

// The magazine a file of that name belongs to, by the id in its header; 0 when there is no
// such file, it is no magazine file or its header names none yet. The file found stays open
// in file (*found 1), for a caller that takes it when the name turns out to be this one. The
// header is read from the bytes the file holds of it, in one read.
uint32_t OwnerOf(const char16_t* name, KVFile* file, char16_t* path, int* onCard, int* found)
{
    *found = OpenNamed(name, file, path, onCard);
    if (!*found)
        return 0;
    uint8_t bytes[KVMagFormat::kHeaderSize];
    KVMemSource head(bytes, file->ReadAt(0, bytes, sizeof bytes));
    KVMagHeader header;
    if (!header.Read(head))
        return 0;
    return header.magazineId == 0xFFFFFFFF ? 0 : header.magazineId;
}

// The rule's name with the magazine's id before the extension, the title cut to make room.
void NameWithId(const char16_t* ruleName, uint32_t magazineId, char16_t* out)
{
    char16_t id[12] = {kIdMark};
    UIntToWStr(magazineId, id + 1, 10);
    const uint32_t stem = WStrLen(ruleName) - kSuffixUnits;
    const uint32_t room = kUnits - 1 - kSuffixUnits - WStrLen(id);
    const uint32_t kept = stem < room ? stem : room;
    for (uint32_t i = 0; i < kept; ++i)
        out[i] = ruleName[i];
    out[kept] = 0;
    WStrAppend(out, id);
    WStrAppend(out, KVMagFileWriter::kNameSuffix);
}

// What the lists say of a magazine's name: the rule's name, the name with its id, and whether
// another magazine the lists know with a smaller id is given the same rule's name.
struct ListedName {
    uint32_t magazineId = 0;
    int lists = 0;
    int named = 0;
    bool sharedWithSmallerId = false;
    FileName rule{};
    FileName withId{};
};

ListedName FromLists(uint32_t magazineId, int lists)
{
    ListedName n;
    n.magazineId = magazineId;
    n.lists = lists;
    n.named = NameByRule(magazineId, lists, n.rule.data());
    NameWithId(n.rule.data(), magazineId, n.withId.data());
    for (const RuleName& other : KnownNames())
        if (other.magazineId < magazineId && WStrEqualNoCase(other.name.data(), n.rule.data()))
            n.sharedWithSmallerId = true;
    return n;
}

// Whether the magazine keeps the rule's name: its file there is its own; or no file of its
// own carries its id, no other magazine's file has the rule's name, and no other magazine the
// lists know with a smaller id is given the same name (so both sides of a pair agree on who
// keeps it, whichever asks first). The files are looked at every time: one placed, replaced
// or removed meanwhile changes the answer. The files looked at are opened in file: the one of
// the name chosen is left open there (*opened 1) when it is on the device, so that whoever
// opens the magazine's file takes it from here rather than looking again.
int KeepsRuleName(const ListedName& n, KVFile* file, char16_t* path, int* onCard, int* opened)
{
    int ruleFound = 0;
    const uint32_t owner = OwnerOf(n.rule.data(), file, path, onCard, &ruleFound);
    *opened = ruleFound;
    if (owner == n.magazineId)
        return 1;
    if (owner == 0 && ruleFound) {
        // The file of the rule's name is no magazine's yet: it stays open unless one of the
        // magazine's own carries its id.
        const int ownFile = Exists(n.withId.data());
        if (!ownFile && !n.sharedWithSmallerId)
            return 1;
        *opened = ownFile && OpenNamed(n.withId.data(), file, path, onCard);
        if (!*opened)
            file->Close();
        return 0;
    }
    // No file of the rule's name, or another magazine's: a file of its own carrying its id
    // decides, else the rule's name is kept where nobody else has it.
    *opened = OpenNamed(n.withId.data(), file, path, onCard);
    return !*opened && owner == 0 && !n.sharedWithSmallerId;
}

// What a kept answer was worked out from: the states of both lists and this device's screen
// class (a catalog edition for another screen gets the layout mark).
struct Stamps {
    uint32_t downloads = 0;
    uint32_t catalog = 0;
    uint8_t screenClass = 0;
    bool operator==(const Stamps&) const = default;
};

Stamps StampsNow()
{
    return {ClientLists::Downloads().GetStamp(), ClientLists::Catalog().GetStamp(),
            LoadShared(AppController::Instance().GetSettings().screenClass)};
}

// Answers are worked out outside this lock: the lists' own locks are taken meanwhile, and a
// caller may hold the download list's already.
std::mutex g_keptLock;
Stamps g_keptFor;
std::vector<ListedName> g_kept;

int FindKept(const Stamps& now, uint32_t magazineId, int lists, ListedName* out)
{
    std::lock_guard<std::mutex> guard(g_keptLock);
    if (!(g_keptFor == now))
        return 0;
    for (const ListedName& k : g_kept)
        if (k.magazineId == magazineId && k.lists == lists) {
            *out = k;
            return 1;
        }
    return 0;
}

void Keep(const Stamps& then, const ListedName& n)
{
    std::lock_guard<std::mutex> guard(g_keptLock);
    if (!(g_keptFor == then)) {
        g_kept.clear();
        g_keptFor = then;
    }
    g_kept.push_back(n);
}

// What the lists say of the magazine's name, kept until one of them changes.
ListedName Listed(uint32_t magazineId, int lists)
{
    const Stamps now = StampsNow();
    ListedName n;
    if (!FindKept(now, magazineId, lists, &n)) {
        n = FromLists(magazineId, lists);
        Keep(now, n);
    }
    return n;
}

// The name of the magazine's file, and that file opened in file when it is there
// (*opened 1, with its path and whether it lies on the card).
int NameAndFile(uint32_t magazineId, int lists, char16_t* out, KVFile* file, char16_t* path, int* onCard,
                int* opened)
{
    const ListedName n = Listed(magazineId, lists);
    int card = 0;
    WStrCopy(out, KeepsRuleName(n, file, path, &card, opened) ? n.rule.data() : n.withId.data());
    if (*opened && onCard)
        *onCard = card;
    // Only the file of the name chosen stays open: another magazine's file looked at on the
    // way is never handed to a caller told that nothing was opened.
    if (!*opened)
        file->Close();
    return n.named;
}

}  // namespace

int KVMagFiles::Name(uint32_t magazineId, char16_t* out, int lists)
{
    KVFile file;
    char16_t path[kMaxPath] = {};
    int opened = 0;
    return NameAndFile(magazineId, lists, out, &file, path, nullptr, &opened);
}

int KVMagFiles::PathIn(int base, uint32_t magazineId, char16_t* out)
{
    FileName name{};
    Name(magazineId, name.data());
    return NamedPath(base, name.data(), out);
}

int KVMagFiles::NamedPath(int base, const char16_t* name, char16_t* out)
{
    return name && name[0] && DataFolders::Instance().BuildPath(base, DataFolders::kKindMag, name, out) && out[0];
}

int KVMagFiles::WritePath(uint32_t magazineId, char16_t* out)
{
    // A download goes on in the file every other part reads, wherever it stands; only a new
    // file goes where the settings say. The name is worked out once for both.
    FileName name{};
    KVFile file;
    int found = 0;
    NameAndFile(magazineId, kBothLists, name.data(), &file, out, nullptr, &found);
    if (found)
        return 1;
    const uint8_t choice = LoadShared(AppController::Instance().GetSettings().storageChoice);
    return NamedPath(choice == Settings::kStorageProgram ? KVPath::kBaseProgram : KVPath::kBaseCard, name.data(), out);
}

int KVMagFiles::Open(uint32_t magazineId, KVFile* file, char16_t* path, int* onCard)
{
    // The file that decides the name is the one opened: it is handed on, not opened again.
    FileName name{};
    int opened = 0;
    NameAndFile(magazineId, kBothLists, name.data(), file, path, onCard, &opened);
    return opened;
}

int KVMagFiles::Find(uint32_t magazineId, char16_t* out, int* onCard)
{
    KVFile file;
    return Open(magazineId, &file, out, onCard);
}

int KVMagFiles::FindListed(uint32_t magazineId, char16_t* out)
{
    return Listed(magazineId, kBothLists).named && Find(magazineId, out);
}

int KVMagFiles::ReadPageIds(uint32_t magazineId, PageStateRecord* out)
{
    KVFileReader file;
    char16_t path[kMaxPath] = {};
    if (!Listed(magazineId, kBothLists).named || !Open(magazineId, &file, path, nullptr))
        return 0;
    KVPageTable::Stored table;
    KVPageTable::ReadStored(file, &table);
    RecordsFromTable(magazineId, table, 0, out);
    return 1;
}

void KVMagFiles::RecordsFromTable(uint32_t magazineId, const KVPageTable::Stored& table, uint8_t wanted,
                                  PageStateRecord* out)
{
    out->magazineId = magazineId;
    out->entries.assign(table.entries.size(), PageStateEntry{});
    for (size_t i = 0; i < table.entries.size(); ++i) {
        out->entries[i].key = table.entries[i].pageId;
        out->entries[i].wanted = wanted;
    }
}

void KVMagFiles::Install()
{
    AppController::SetPageIdReader(&ReadPageIds);
}
