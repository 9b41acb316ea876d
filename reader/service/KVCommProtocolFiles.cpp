// The name of a magazine's file, from the lists that know its title and issue. Two magazines
// may carry the same title, issue and layout mark (two editions of one issue, neither made
// for this screen): the second one's file then carries its id, so that no file ever holds
// two magazines.
#include "KVCommProtocol.h"

#include "AppController.h"
#include "CatalogRecord.h"
#include "ClientLists.h"
#include "DataFolders.h"
#include "KVDownloadList.h"
#include "KVFile.h"
#include "KVMagFileWriter.h"
#include "KVMagFormat.h"
#include "KVPath.h"
#include "LoadListRecord.h"
#include "SharedByte.h"
#include "StringHelpers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint32_t kUnits = KVMagFileWriter::kNameUnits;
constexpr char16_t kSuffix[] = u".hmag";
constexpr uint32_t kSuffixUnits = 5;
// Before the id in a name of its own.
constexpr char16_t kIdMark = u'~';

using Name = std::array<char16_t, kUnits>;

struct RuleName {
    uint32_t magazineId;
    Name name;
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

// The rule's name of a magazine of the download list (modes 1 and 2) or of the catalog
// (modes 0 and 2); 0 when neither list has it.
int NameByRule(uint32_t magazineId, int mode, char16_t* out)
{
    if (mode == 1 || mode == 2) {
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
    if (mode == 0 || mode == 2) {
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

// The file of that name on either medium; the file object stays closed when there is none.
int OpenNamed(const char16_t* name, KVFile* file)
{
    char16_t path[kMaxPath] = {};
    for (int base : {KVPath::kBaseProgram, KVPath::kBaseCard})
        if (DataFolders::Instance().BuildPath(base, DataFolders::kKindMag, name, path) && path[0] &&
            file->Open(path, KVFile::kOpenExistingRead, KVFile::kShareReadWrite))
            return 1;
    return 0;
}

// The magazine a file of that name belongs to, by the id in its header; 0 when there is no
// such file, it is no magazine file or its header names none yet.
uint32_t OwnerOf(const char16_t* name)
{
    KVFile file;
    uint8_t head[8] = {};
    if (!OpenNamed(name, &file) || file.Read(head, sizeof head) != sizeof head)
        return 0;
    auto u32 = [&](int at) {
        return uint32_t(head[at]) | uint32_t(head[at + 1]) << 8 | uint32_t(head[at + 2]) << 16 |
               uint32_t(head[at + 3]) << 24;
    };
    const uint32_t magic = u32(0), id = u32(4);
    if (magic != KVMagFormat::kMagic && magic != KVMagFormat::kMagicAlt)
        return 0;
    return id == 0xFFFFFFFF ? 0 : id;
}

int Exists(const char16_t* name)
{
    KVFile file;
    return OpenNamed(name, &file);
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
    WStrAppend(out, kSuffix);
}

// Whether the magazine keeps the rule's name: its file there is its own; or no file of its
// own carries its id, no other magazine's file has the rule's name, and no other magazine the
// lists know with a smaller id is given the same name (so both sides of a pair agree on who
// keeps it, whichever asks first).
int KeepsRuleName(uint32_t magazineId, const char16_t* ruleName, const char16_t* withId)
{
    const uint32_t owner = OwnerOf(ruleName);
    if (owner == magazineId)
        return 1;
    if (Exists(withId) || owner != 0)
        return 0;
    for (const RuleName& other : KnownNames())
        if (other.magazineId < magazineId && WStrEqualNoCase(other.name.data(), ruleName))
            return 0;
    return 1;
}

}  // namespace

int KVCommProtocol::MagFileName(uint32_t magazineId, int mode, char16_t* out)
{
    const int named = NameByRule(magazineId, mode, out);
    Name withId{};
    NameWithId(out, magazineId, withId.data());
    if (!KeepsRuleName(magazineId, out, withId.data()))
        WStrCopy(out, withId.data());
    return named;
}
