/*
 * Answers each decoded request from the shared ServiceModel: Answer() looks the code up in the
 * command table, dispatches to a handler that builds the reply body through ReplyBuilder and may
 * change the model (users, sessions, charges, open magazines), then wraps the body in the table's
 * reply code. Codes the table does not know get no reply, and a table reply code of 0 suppresses
 * the reply even though the handler has already run. The magazine-header request is the one case
 * that picks its own reply code.
 */
#include "DefaultScript.h"

#include "CommandTable.h"
#include "ReplyBuilder.h"

namespace servicedouble {

using RB = ReplyBuilder;

Replies DefaultScript::Answer(const RequestRecord& request, ServiceModel& model)
{
    const CommandLayout* layout = CommandTable::Find(request.Code());
    // An unknown code produces an empty reply list, so the client sees no answer at all.
    if (!layout)
        return {};
    const DecodedFields& f = request.fields;
    Bytes body;
    switch (request.Code()) {
    case 0x8001: body = Register(f, model); break;
    case 0x8003: body = Login(f, model); break;
    case 0x8101: body = MagList(f, model); break;
    case 0x8103: body = Pictures(f, model); break;
    case 0x810D: body = RB::Categories(uint8_t(f.Number("variant")), model.categories); break;
    case 0x8111: body = ListById(f, model); break;
    case 0x8115: body = UpdateChunk(f, model); break;
    case 0x8117: body = RB::BookList(uint8_t(f.Number("listArgument")), model.books); break;
    case 0x8121: body = RB::Account(model.account); break;
    case 0x8125: body = Prices(f, model); break;
    case 0x810B: body = MagazineChoice(f, model); break;
    case 0x8129: body = MagazineFlag(f, model); break;
    case 0x8131: body = AccountUpdate(f, model); break;
    case 0x8201: body = MagInfo(f, model); break;
    case 0x8207: body = Pages(f, model); break;
    case 0x8211: body = OpenMagazine(f, model); break;
    case 0x8213: body = CloseMagazine(f, model); break;
    case 0x8217: body = Cover(f, model); break;
    // Returns directly because MagHeader chooses between two reply codes itself; the table's
    // replyCode and its zero check are bypassed here.
    case 0x8221: return {MagHeader(f, model)};
    // Any table command without its own case here gets a bare OK status body.
    default: body = RB::Status(RB::kOk); break; // keep-alive, recommend: status only
    }
    // The handler's side effects (for example CloseMagazine ending a session) still took place;
    // only the reply is dropped.
    if (layout->replyCode == 0)
        return {};
    return {Reply{layout->replyCode, std::move(body)}};
}

Bytes DefaultScript::Register(const DecodedFields& f, ServiceModel& model)
{
    return RB::Register(model.RegisterUser(f.Text("deviceId"), f.Text("password")));
}

Bytes DefaultScript::Login(const DecodedFields& f, ServiceModel& model)
{
    // The user is looked up by the numeric id, and the account check comes before the password
    // check, so an unknown id always yields kUnknownAccount regardless of the password.
    const UserAccount* user = model.FindUser(f.Number("userId"));
    if (!user)
        return RB::Status(kUnknownAccount);
    if (user->password != f.Text("password"))
        return RB::Status(kWrongPassword);
    const UpdatePackage& update = model.update;
    // An update is offered only when the model holds a package and its newest version differs from
    // the installed one; for example newest 7 and installed 7 gives offer code 0, installed 6
    // gives 2.
    const bool offerUpdate = !update.bytes.empty() && update.newestVersion != f.Number("installedVersion");
    // The screen class is recorded on every successful login, before the session key is created,
    // so a later login overwrites it.
    model.readerScreenClass = uint8_t(f.Number("screenClass"));
    Key16 key = model.StartSession(user->id);
    return RB::Login(key, model.listServerAddress, offerUpdate ? 2 : 0, update, user->name);
}

Bytes DefaultScript::MagList(const DecodedFields& f, ServiceModel& model)
{
    const uint8_t kind = uint8_t(f.Number("listKind"));
    const uint8_t variant = uint8_t(f.Number("variant"));
    // The suggestion mode ignores listKind and serves the model's suggestions list.
    if (variant == kSuggestionMode)
        return RB::MagList(variant, kind, model.ServedTo(model.suggestions));
    // operator[] creates an empty list for a kind the model has not filled, so an unknown kind
    // answers with no titles rather than an error.
    return RB::MagList(variant, kind, model.ServedTo(model.listsByKind[kind]));
}

Bytes DefaultScript::ListById(const DecodedFields& f, ServiceModel& model)
{
    const uint16_t id = uint16_t(f.Number("listId"));
    return RB::ListById(uint8_t(f.Number("mode")), id, model.ServedTo(model.listsById[id]));
}

Bytes DefaultScript::Pictures(const DecodedFields& f, ServiceModel& model)
{
    std::vector<std::pair<uint32_t, const Bytes*>> found;
    // Ids without a picture in the model are skipped silently; the reply holds only the found
    // ones, in request order, pointing into the model's map.
    for (uint32_t id : f.Numbers("magazineIds")) {
        auto it = model.pictures.find(id);
        if (it != model.pictures.end())
            found.emplace_back(id, &it->second);
    }
    return RB::Pictures(found);
}

Bytes DefaultScript::Prices(const DecodedFields& f, ServiceModel& model)
{
    std::vector<PriceEntry> found;
    for (uint32_t id : f.Numbers("magazineIds")) {
        auto it = model.prices.find(id);
        if (it != model.prices.end())
            found.push_back(it->second);
    }
    return RB::Prices(uint8_t(f.Number("kind")), found);
}

Bytes DefaultScript::UpdateChunk(const DecodedFields& f, ServiceModel& model)
{
    const Bytes& package = model.update.bytes;
    const uint32_t offset = f.Number("offset");
    // An offset equal to the package size is accepted and yields an empty chunk with 0 bytes
    // remaining.
    if (package.empty() || offset > package.size())
        return RB::Status(kNotAvailable);
    // The chunk is clipped to the bytes left: with a 100-byte package, offset 90 and chunkLength
    // 30, length is 10 and the remaining count sent is 100 - 90 - 10 = 0.
    const size_t length = std::min<size_t>(f.Number("chunkLength"), package.size() - offset);
    Bytes chunk(package.begin() + offset, package.begin() + long(offset + length));
    return RB::UpdateChunk(uint16_t(f.Number("clientWord")), uint16_t(f.Number("installedVersion")),
                           model.update.newestVersion, offset, chunk, uint32_t(package.size() - offset - length));
}

Bytes DefaultScript::AccountUpdate(const DecodedFields& f, ServiceModel& model)
{
    auto it = model.users.find(f.Number("userId"));
    if (it == model.users.end())
        return RB::Status(kUnknownUser);
    // An empty field leaves the stored value unchanged, so the client cannot clear a password or
    // name through this request.
    if (!f.Text("field2").empty())
        it->second.password = f.Text("field2");
    if (!f.WideText("field3").empty())
        it->second.name = f.WideText("field3");
    return RB::Status(RB::kOk);
}

Bytes DefaultScript::MagazineFlag(const DecodedFields& f, ServiceModel& model)
{
    const uint32_t id = f.Number("magazineId");
    // A preset status for this magazine id overrides charging entirely; Charge() is not called
    // then.
    auto it = model.flagStatus.find(id);
    if (it != model.flagStatus.end())
        return RB::Status(it->second);
    // The service charges nothing beyond what the account holds: the balance and the monthly
    // balance together. A paid issue is accepted again without a second charge.
    return RB::Status(model.Charge(id) ? RB::kOk : kChargeRefused);
}

Bytes DefaultScript::MagazineChoice(const DecodedFields& f, ServiceModel& model)
{
    auto it = model.choiceStatus.find(f.Number("magazineId"));
    // Ids without a preset status get the model's defaultChoiceStatus.
    return RB::Status(it == model.choiceStatus.end() ? model.defaultChoiceStatus : it->second);
}

const MagazineBlobs* DefaultScript::FindMagazine(const DecodedFields& f, const ServiceModel& model,
                                                 bool needsSession)
{
    const uint32_t id = f.Number("magazineId");
    auto it = model.magazines.find(id);
    if (it == model.magazines.end())
        return nullptr;
    // With needsSession, the session number from the request must have this very magazine open; a
    // valid session holding another magazine is refused too.
    if (needsSession && !model.IsOpenMagazine(f.Number("session"), id))
        return nullptr;
    return &it->second;
}

Bytes DefaultScript::MagInfo(const DecodedFields& f, ServiceModel& model)
{
    const MagazineBlobs* m = FindMagazine(f, model, false);
    return m ? RB::MagInfo(f.Number("magazineId"), m->info) : RB::Status(kNotAvailable);
}

Bytes DefaultScript::OpenMagazine(const DecodedFields& f, ServiceModel& model)
{
    if (!FindMagazine(f, model, false))
        return RB::Status(kNotAvailable);
    // The magazine's existence is checked first, so no session is opened for an id the model
    // lacks.
    return RB::OpenMagazine(model.OpenMagazine(f.Number("userId"), f.Number("magazineId")));
}

Bytes DefaultScript::CloseMagazine(const DecodedFields& f, ServiceModel& model)
{
    model.CloseMagazine(f.Number("session"));
    return {};
}

Reply DefaultScript::MagHeader(const DecodedFields& f, ServiceModel& model)
{
    const MagazineBlobs* m = FindMagazine(f, model, true);
    const uint32_t id = f.Number("magazineId");
    // The refusal travels under 0x8220, the same code as the plain header reply.
    if (!m)
        return {0x8220, RB::Status(kNotAvailable)};
    if (m->answerWithPageBase)
        return {0x8222, RB::MagHeaderWithBase(id, *m)};
    return {0x8220, RB::MagHeader(id, *m)};
}

Bytes DefaultScript::Pages(const DecodedFields& f, ServiceModel& model)
{
    const MagazineBlobs* m = FindMagazine(f, model, true);
    if (!m)
        return RB::Status(kNotAvailable);
    const uint32_t id = f.Number("magazineId");
    std::vector<RB::NumberedRecord> records;
    for (uint32_t number : f.Numbers("pages")) {
        // Page numbers are 1-based; one out-of-range number refuses the whole request, even if
        // earlier pages were already collected.
        if (number < 1 || number > m->pages.size())
            return RB::Status(kNotAvailable);
        // Past the preview, an issue is read only once the account has paid it.
        if (!m->IsPreviewPage(number) && !model.HasPaid(id))
            return RB::RefusedMagazine(model.PriceOf(id));
        // A page the service does not hold yet is left out of the reply.
        if (records.size() < 2 && !m->pages[number - 1].empty()) // at most two records a reply
            records.push_back({uint16_t(number), &m->pages[number - 1]});
    }
    // When every requested page is empty, or the list is empty, the reply is kNothingMore instead
    // of a pages reply.
    if (records.empty())
        return RB::Status(RB::kNothingMore);
    return RB::Pages(id, f.Number("session"), records);
}

Bytes DefaultScript::Cover(const DecodedFields& f, ServiceModel& model)
{
    const MagazineBlobs* m = FindMagazine(f, model, false);
    // The cover is the first page record, so a magazine whose first page is not held yet has no
    // cover to send.
    if (!m || m->pages.empty() || m->pages.front().empty())
        return RB::Status(kNotAvailable);
    return RB::Cover(f.Number("magazineId"), m->pages.front());
}

} // namespace servicedouble
