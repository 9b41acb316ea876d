#include "HomeCatalog.h"

#include "MagImages.h"
#include "platform/ImageCodec.h"
#include "servicedouble/SampleData.h"

#include <string>

namespace servicedouble {

namespace {

// Prices travel as whole units above the low byte and the hundredths in it (Money).
constexpr uint32_t Price(uint32_t whole, uint32_t hundredths)
{
    return Money(whole, hundredths);
}

// The price of `issues` issues, `percent` of their full price, in the same form.
constexpr uint32_t Subscription(uint32_t price, uint32_t issues, uint32_t percent)
{
    return MoneyOf(Hundredths(price) * issues * percent / 100);
}

struct Extra {
    uint32_t titleId;
    const char16_t* title;
    uint16_t sizeKb;
    uint32_t price;
    bool picture;
    uint8_t screenClass;
};

// Sizes: 1536 KB shows 1.5M, 1023 KB 1023K, 2048 KB 2.0M, 800 KB 800K. One magazine is made
// for another screen (class 5, 320 pixels wide) only, as the service offers a few.
constexpr uint8_t kOtherScreenClass = 5;
constexpr Extra kExtras[] = {
    {6001, u"无图周刊", 1023, Price(0, 0), false, IssueEntry::kReaderClass},
    {6002, u"科技月刊", 2048, Price(12, 0), true, kOtherScreenClass},
    {6003, u"旅行画报", 800, Price(3, 50), true, IssueEntry::kReaderClass},
};

constexpr int32_t kListPictureWidth = 60;
constexpr int32_t kListPictureHeight = 80;

Bytes ListPicture(uint32_t index)
{
    static const mag::Color colours[] = {{200, 80, 60, 255}, {60, 140, 200, 255}, {90, 170, 90, 255},
                                         {210, 170, 40, 255}, {150, 90, 190, 255}};
    return mag::MakeJpeg(kListPictureWidth, kListPictureHeight, colours[index % (sizeof(colours) / sizeof(colours[0]))]);
}

// A magazine's cover (PNG or JPEG) shrunk to a list picture, kept as PNG so that it holds
// the cover's colours (each pixel the mean of those it stands for); empty when the cover
// does not decode.
Bytes ShrunkToListPicture(const Bytes& cover)
{
    plat::Surface source;
    if (!plat::ImageCodec::Decode(cover.data(), cover.size(), &source))
        return {};
    plat::Surface shrunk(kListPictureWidth, kListPictureHeight);
    shrunk.StretchCopy(shrunk.Bounds(), source, source.Bounds());
    std::vector<uint8_t> png;
    return plat::ImageCodec::EncodePng(shrunk, &png) ? Bytes(png.begin(), png.end()) : Bytes{};
}

TitleEntry MakeTitle(const ServiceModel& model, const Extra& e)
{
    const uint32_t titleId = e.titleId;
    TitleEntry t;
    t.value = uint16_t(titleId);
    t.title = e.title;
    t.titleId = titleId;
    // Year, month and issue as the lists show them: units 0-3, 5-6 and from 9.
    t.text2 = u"2026.05. 第12期";
    t.text3 = u"编辑部";
    t.issues.push_back({e.screenClass, titleId, e.sizeKb, {{model.contentServerAddress, 0}}});
    return t;
}

// The issue text of the n-th issue of a class: monthly issues, one month apart, laid out as
// the boards cut it. The online board shows two units of the year, its own year character in
// place of the third unit, then three units of the month ("26年10月", short enough for its
// issue column); the download queue shows the text from the third unit on (" 10月").
// The issue text of the n-th edition of a class, laid out like the lists' ("2026.05. 第12期")
// without the issue's name: each edition is of another month, and the short row the
// boards make of it ("26年12月") fits their issue columns.
std::u16string IssueText(size_t n)
{
    const uint32_t month = 12 - uint32_t(n % 12);
    return u"2026." + std::u16string(1, char16_t(u'0' + month / 10)) + std::u16string(1, char16_t(u'0' + month % 10)) +
           u".";
}

} // namespace

void FillHomeCatalog(ServiceModel& model, const std::set<uint32_t>& servedFiles)
{
    uint32_t colour = 0;
    for (uint8_t kind : {1, 2, 3}) {
        std::vector<TitleEntry>& list = model.listsByKind[kind];
        for (TitleEntry& t : list) {
            // The entry value names the magazine the list entry opens.
            t.value = uint16_t(t.titleId);
            t.text2 = u"2026.05. 第12期";
            if (!t.issues.empty() && t.issues[0].value <= 1)
                t.issues[0].value = t.titleId == SampleData::kTitleId ? 300 : 1536;
            // Every listed magazine has an edition for the reader's screen.
            for (IssueEntry& issue : t.issues)
                issue.screenClass = IssueEntry::kReaderClass;
        }
        for (const Extra& e : kExtras) {
            bool listed = false;
            for (const TitleEntry& t : list)
                listed = listed || t.titleId == e.titleId;
            if (!listed)
                list.push_back(MakeTitle(model, e));
        }
    }
    // Every other listed magazine is charged 2.50 but the sample one, which is free.
    for (const TitleEntry& t : model.listsByKind[1]) {
        bool picture = true;
        uint32_t price = t.titleId == SampleData::kTitleId ? 0 : Price(2, 50);
        for (const Extra& e : kExtras)
            if (e.titleId == t.titleId) {
                picture = e.picture;
                price = e.price;
            }
        // The price in both words: the reduced build reads the first, the others the second.
        // A charged magazine offers three subscriptions: 3 issues at their price, 6 and 12
        // for less.
        model.prices[t.titleId] = {t.titleId, price, price, 0, 0, 0, Subscription(price, 3, 100),
                                   Subscription(price, 6, 90), Subscription(price, 12, 80)};
        Bytes own;
        if (servedFiles.count(t.titleId) && model.pictures.count(t.titleId))
            own = ShrunkToListPicture(model.pictures[t.titleId]);
        model.pictures.erase(t.titleId);
        // A served file still takes its made-up colour, so the other magazines' pictures do
        // not depend on which magazines are served from files.
        if (picture) {
            Bytes madeUp = ListPicture(colour++);
            model.pictures[t.titleId] = own.empty() ? std::move(madeUp) : std::move(own);
        }
    }

    // The magazine made for another screen can be fetched like any other.
    for (const Extra& e : kExtras)
        if (e.screenClass != IssueEntry::kReaderClass && !model.magazines.count(e.titleId))
            model.magazines[e.titleId] = SampleData::BuildMagazine(e.title, e.titleId * 10);

    // The free list holds only what costs nothing.
    std::erase_if(model.listsByKind[2], [&](const TitleEntry& t) {
        const auto price = model.prices.find(t.titleId);
        return price != model.prices.end() && price->second.b != 0;
    });

    // The online board of a listed magazine asks for the issues of its class by the entry
    // value: every class offers the whole first list, free and charged issues alike, each
    // of another month.
    std::vector<TitleEntry> issues = model.listsByKind[1];
    for (size_t i = 0; i < issues.size(); ++i)
        issues[i].text2 = IssueText(i);
    for (const TitleEntry& t : model.listsByKind[1])
        model.listsById[t.value] = issues;

    model.categories.clear();
    CategoryEntry many{1, u"综合", {}};
    for (uint16_t i = 1; i <= 40; ++i)
        many.subItems.push_back({uint16_t(800 + i), u"合集" + std::u16string(1, char16_t(u'0' + i / 10)) +
                                                         std::u16string(1, char16_t(u'0' + i % 10))});
    model.categories.push_back(many);
    CategoryEntry ten{2, u"时尚", {}};
    for (uint16_t i = 1; i <= 10; ++i)
        ten.subItems.push_back({uint16_t(900 + i), u"时尚" + std::u16string(1, char16_t(u'0' + i % 10))});
    model.categories.push_back(ten);
    static const char16_t* const names[] = {u"财经", u"体育", u"汽车", u"家居", u"美食",
                                            u"健康", u"教育", u"游戏", u"动漫", u"摄影"};
    uint8_t value = 3;
    for (const char16_t* name : names)
        model.categories.push_back({value++, name, {{SampleData::kListId, u"样例"}, {uint16_t(value), name}}});
    // An entry of a category opens the issues of its class, as a listed magazine does.
    for (const CategoryEntry& category : model.categories)
        for (const auto& [id, name] : category.subItems)
            if (model.listsById[id].empty())
                model.listsById[id] = issues;
}

TitleEntry SuggestedTitle(const ServiceModel& model, const std::vector<uint32_t>& magazineIds)
{
    TitleEntry t;
    t.title = u"推荐";
    t.text2 = u"2026.05. 第12期";
    t.text3 = u"编辑部";
    for (uint32_t id : magazineIds) {
        const TitleEntry* listed = nullptr;
        const IssueEntry* issue = nullptr;
        for (const auto& [kind, list] : model.listsByKind)
            for (const TitleEntry& candidate : list)
                for (const IssueEntry& i : candidate.issues)
                    if (!issue && i.magazineId == id) {
                        listed = &candidate;
                        issue = &i;
                    }
        if (listed && t.titleId == 0) {
            t.value = listed->value;
            t.title = listed->title;
            t.titleId = listed->titleId;
            t.text2 = listed->text2;
            t.text3 = listed->text3;
        }
        t.issues.push_back(issue ? *issue : IssueEntry{5, id, 300, {{model.contentServerAddress, 0}}});
    }
    if (t.titleId == 0 && !magazineIds.empty())
        t.titleId = magazineIds.front();
    return t;
}

} // namespace servicedouble
