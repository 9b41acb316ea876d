// Runs the service double on loopback with the sample user and magazine (and any
// magazine files given) until it is killed, and prints what a reader needs to reach it.
#include "HomeCatalog.h"
#include "HomeWeb.h"
#include "SampleMagazine.h"
#include "servicedouble/CommandTable.h"
#include "servicedouble/MagazineFile.h"
#include "servicedouble/Misbehaviour.h"
#include "servicedouble/SampleData.h"
#include "servicedouble/ServiceDouble.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace servicedouble;

namespace {

// Printed whenever the arguments do not parse, after which main returns 2; this text is the only
// description of the options that the program itself gives.
void PrintUsage()
{
    std::puts("usage: servicedouble [--login-port N] [--list-port N] [--content-port N] [--gateway-port N]\n"
              "                     [--web-port N] [--gateway-host HOST] [--login-host NAME] [--rss-host NAME]\n"
              "                     [--magazine ID=FILE.hmag ...] [--log FILE] [--fail CODE ...]\n"
              "                     [--web-status QUERY=STATUS ...] [--web-hangup COUNT] [--delay CODE=MS ...]\n"
              "                     [--page-delay MS] [--web-delay MS] [--hangup-after-pages N]\n"
              "                     [--choice-status [ID=]STATUS ...] [--suggest ID[,ID...] ...]\n"
              "                     [--picture FILE] [--update VERSION=FILE] [--balance WHOLE.HH]\n"
              "                     [--paid ID[,ID...] ...]\n"
              "Ports default to ones the system picks. Each --magazine serves a magazine file under\n"
              "that id, listed in every catalog. --log writes the requests it saw to FILE when it stops\n"
              "(one line each: index, code in hex, command name, and the magazine and pages asked for;\n"
              "an activity upload adds the entry count of its head and the entries its body holds).\n"
              "--fail answers every request of that command code (decimal or 0x..) with an error status.\n"
              "--web-status answers that web query with that HTTP status; --web-hangup hangs up on the\n"
              "next COUNT web requests (the log then also lists the web queries: \"web STATUS QUERY\").\n"
              "--delay answers every request of that command code MS milliseconds late (at most 10000).\n"
              "--page-delay holds every page reply back that long, --web-delay every web reply (at\n"
              "most 10000 ms); --hangup-after-pages answers the first N page requests and closes the\n"
              "connection on every later one.\n"
              "--choice-status answers the magazine choice (0x810B) for magazine ID, or for every\n"
              "other magazine without ID=, with that status byte (default 0). Each --suggest adds one\n"
              "entry to the suggestion list (the list request in mode 3) with those magazines as its\n"
              "issues (at most three). --picture serves FILE as every list picture and as the long\n"
              "article's pictures. --update offers FILE as the update package of program version\n"
              "VERSION (announced at login, fetched in chunks). --balance sets the account's balance\n"
              "(the monthly balance stays). A charge (0x8129) takes the price from the balance, and\n"
              "what the balance lacks from the monthly balance; one beyond the two together is\n"
              "refused. The account starts with no issue paid: a page of a charged issue past its\n"
              "cover and catalog is refused with status 131 until the issue is charged. --paid starts\n"
              "the account with those issues paid (listed with flag 1, served, never charged again).\n"
              "What the account pays lasts while the double runs. Runs until interrupted.");
}

// A whole number of digits only (base 0 also takes 0x..), between min and max.
bool ParseNumber(const std::string& text, unsigned long min, unsigned long max, unsigned long& out, int base = 10)
{
    // strtoul alone would accept an empty string, leading spaces or a sign, so an empty text would
    // pass with end already at its terminator; demanding a leading digit makes "", " 5" and "-1"
    // fail.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, base);
    // A non-zero *end catches trailing characters such as "12x"; ERANGE catches values past
    // unsigned long, which strtoul clamps to its maximum rather than rejecting.
    if (*end || errno == ERANGE || value < min || value > max)
        return false;
    out = value;
    return true;
}

// "LEFT=RIGHT" split at the first '=' (at the last one with fromEnd); false without one.
bool SplitAtEquals(const std::string& text, std::string& left, std::string& right, bool fromEnd = false)
{
    // With fromEnd, "a=b=404" splits into "a=b" and "404"; without it, into "a" and "b=404".
    const size_t eq = fromEnd ? text.rfind('=') : text.find('=');
    if (eq == std::string::npos)
        return false;
    left = text.substr(0, eq);
    right = text.substr(eq + 1);
    return true;
}

// One --magazine option: the id to serve the file under and its path, kept until main loads,
// offers and lists them.
struct MagazineArgument {
    uint32_t id = 0;
    std::string path;
};

// Everything parsed from the options besides ports, endpoint names and magazines; main copies it
// into the model, the web server and the misbehaviour plan before the servers start.
struct Extras {
    std::string logPath;
    std::vector<uint16_t> failing;
    std::vector<std::pair<uint16_t, uint32_t>> delayed;
    std::vector<std::pair<std::string, int>> webStatus;
    // 0 means no hang-ups; the parser only stores 1 to 1000.
    int webHangUps = 0;
    uint32_t pageDelayMs = 0;
    uint32_t webDelayMs = 0;
    // -1 leaves page requests alone; 0 or more is passed to the close fault for page requests.
    int hangupAfterPages = -1;
    std::vector<std::pair<uint32_t, uint8_t>> choiceStatus;
    // -1 keeps the model's default choice status; 0 to 255 replaces it.
    int defaultChoiceStatus = -1;
    // Each inner list is one suggestion entry of one to three magazine ids.
    std::vector<std::vector<uint32_t>> suggestions;
    std::string picturePath;
    // Stays 0 with an empty path unless --update was given; main offers an update only when the
    // package file read is not empty.
    uint16_t updateVersion = 0;
    std::string updatePath;
    int64_t balance = -1; // as Money; -1 keeps the sample's
    std::set<uint32_t> paid;
};

// "WHOLE.HH" (or "WHOLE"), as the wire's money: whole units and two digits of hundredths.
bool ParseMoney(const std::string& text, int64_t& money)
{
    // Without a dot the whole text is the whole part and the hundredths are 0, so "3" is three
    // units; with a dot exactly two digits must follow, so "3.5" fails and "3.50" passes.
    std::string whole = text, hundredths = "0";
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        whole = text.substr(0, dot);
        hundredths = text.substr(dot + 1);
        if (hundredths.size() != 2)
            return false;
    }
    unsigned long w = 0, h = 0;
    // Whole units stop at 0xFFFFFF, which fits the bits above the low byte that MoneyText reads
    // back as whole units.
    if (!ParseNumber(whole, 0, 0xFFFFFF, w) || !ParseNumber(hundredths, 0, 99, h))
        return false;
    money = int64_t(Money(uint32_t(w), uint32_t(h)));
    return true;
}

// "ID,ID,..." with one to 'most' magazine ids of 1 or more.
bool ParseIdList(const std::string& text, std::vector<uint32_t>& ids, size_t most = 3)
{
    size_t start = 0;
    // start moves one past each comma, so the loop also visits the empty piece after a trailing
    // comma or between ",,", which then fails ParseNumber because it needs at least one digit.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        unsigned long id = 0;
        // The size test runs before the push, so with the default most of 3 "1,2,3" passes and
        // "1,2,3,4" fails; id 0 is refused by the minimum of 1.
        if (ids.size() >= most || !ParseNumber(text.substr(start, comma - start), 1, 0xFFFFFFFFul, id))
            return false;
        ids.push_back(uint32_t(id));
        start = comma + 1;
    }
    return !ids.empty();
}

bool ParsePort(const std::string& text, uint16_t& port)
{
    unsigned long value = 0;
    if (!ParseNumber(text, 0, 65535, value))
        return false;
    port = uint16_t(value);
    return true;
}

// A command code, decimal or 0x...
bool ParseCode(const std::string& text, uint16_t& code)
{
    unsigned long value = 0;
    // Code 0 is refused; base 0 lets strtoul read "0x8207" as hex and "33287" as decimal, which
    // give the same code.
    if (!ParseNumber(text, 1, 0xFFFF, value, 0))
        return false;
    code = uint16_t(value);
    return true;
}

// Sets the field the flag names from its value, returning false for an unknown flag or a malformed
// or out-of-range value; repeatable options append, the others overwrite, so a later --log or port
// option wins.
bool ParseArgument(const std::string& flag, const std::string& value, DoublePorts& ports, EndpointNames& names,
                   std::vector<MagazineArgument>& magazines, Extras& extras)
{
    // Each row maps a flag to the DoublePorts field it fills, so a new server's port needs only
    // one more row.
    const std::pair<const char*, uint16_t*> portOptions[] = {{"--login-port", &ports.login},
                                                             {"--list-port", &ports.list},
                                                             {"--content-port", &ports.content},
                                                             {"--gateway-port", &ports.gateway},
                                                             {"--web-port", &ports.web}};
    for (const auto& [name, port] : portOptions)
        if (flag == name)
            return ParsePort(value, *port);
    // Text options store their value exactly as given, an empty one included.
    const std::pair<const char*, std::string*> textOptions[] = {{"--gateway-host", &names.gatewayHost},
                                                                {"--login-host", &names.loginHostName},
                                                                {"--rss-host", &names.rssHostName},
                                                                {"--log", &extras.logPath},
                                                                {"--picture", &extras.picturePath}};
    for (const auto& [name, text] : textOptions)
        if (flag == name) {
            *text = value;
            return true;
        }

    unsigned long n = 0;
    uint16_t code = 0;
    std::string left, right;
    // --web-hangup accepts 1 to 1000, since 0 would be the same as not giving the option.
    if (flag == "--web-hangup") {
        if (!ParseNumber(value, 1, 1000, n))
            return false;
        extras.webHangUps = int(n);
    } else if (flag == "--page-delay") {
        // --page-delay accepts 0 to 600000 ms, whereas --web-delay below stops at 10000.
        if (!ParseNumber(value, 0, 600000, n))
            return false;
        extras.pageDelayMs = uint32_t(n);
    } else if (flag == "--web-delay") {
        if (!ParseNumber(value, 0, 10000, n))
            return false;
        extras.webDelayMs = uint32_t(n);
    } else if (flag == "--hangup-after-pages") {
        if (!ParseNumber(value, 0, 600000, n))
            return false;
        extras.hangupAfterPages = int(n);
    } else if (flag == "--balance") {
        if (!ParseMoney(value, extras.balance))
            return false;
    } else if (flag == "--fail") {
        if (!ParseCode(value, code))
            return false;
        extras.failing.push_back(code);
    } else if (flag == "--delay") {
        // "CODE=MS", at most ten seconds.
        if (!SplitAtEquals(value, left, right) || !ParseCode(left, code) || !ParseNumber(right, 0, 10000, n))
            return false;
        // Each --delay appends, so two delays for one code are both handed to the plan.
        extras.delayed.emplace_back(code, uint32_t(n));
    } else if (flag == "--web-status") {
        // "QUERY=STATUS" with an HTTP status (the query may hold '=': the last one counts).
        if (!SplitAtEquals(value, left, right, true) || left.empty() || !ParseNumber(right, 100, 599, n))
            return false;
        extras.webStatus.emplace_back(left, int(n));
    } else if (flag == "--choice-status") {
        // With "ID=STATUS" the status applies to that magazine only, ids 1 to 65535; a bare status
        // becomes the default for every magazine without its own.
        if (SplitAtEquals(value, left, right)) {
            unsigned long id = 0;
            if (!ParseNumber(left, 1, 0xFFFF, id) || !ParseNumber(right, 0, 255, n))
                return false;
            extras.choiceStatus.emplace_back(uint32_t(id), uint8_t(n));
        } else {
            if (!ParseNumber(value, 0, 255, n))
                return false;
            extras.defaultChoiceStatus = int(n);
        }
    } else if (flag == "--suggest") {
        std::vector<uint32_t> ids;
        if (!ParseIdList(value, ids))
            return false;
        extras.suggestions.push_back(ids);
    } else if (flag == "--paid") {
        std::vector<uint32_t> ids;
        // --paid takes up to 100 ids per option and may repeat; the set drops ids named more than
        // once.
        if (!ParseIdList(value, ids, 100))
            return false;
        extras.paid.insert(ids.begin(), ids.end());
    } else if (flag == "--update") {
        // "VERSION=PATH" with a version of 1 or more.
        if (!SplitAtEquals(value, left, right) || right.empty() || !ParseNumber(left, 1, 0xFFFF, n))
            return false;
        // A later --update replaces the version and path of an earlier one.
        extras.updateVersion = uint16_t(n);
        extras.updatePath = right;
    } else if (flag == "--magazine") {
        // "ID=PATH" with a magazine id of 1 or more.
        if (!SplitAtEquals(value, left, right) || right.empty() || !ParseNumber(left, 1, 0xFFFFFFFFul, n))
            return false;
        // Repeated ids are all kept in order and each is offered in turn by OfferMagazines.
        magazines.push_back({uint32_t(n), right});
    } else {
        // An unknown flag fails the whole parse, which prints the usage.
        return false;
    }
    return true;
}

// Every option takes one value.
bool ParseArguments(int argc, char** argv, DoublePorts& ports, EndpointNames& names,
                    std::vector<MagazineArgument>& magazines, Extras& extras)
{
    // Options come as flag/value pairs, so a flag without a value, as with an even argc, fails the
    // parse.
    for (int i = 1; i < argc; i += 2)
        if (i + 1 >= argc || !ParseArgument(argv[i], argv[i + 1], ports, names, magazines, extras))
            return false;
    return true;
}

// Loads every magazine file before anything listens, so a bad file ends the program at once.
bool OfferMagazines(ServiceDouble& service, const std::vector<MagazineArgument>& magazines)
{
    for (const MagazineArgument& a : magazines) {
        MagazineFile file;
        std::string error;
        if (!MagazineFile::Load(a.path, &file, &error)) {
            std::fprintf(stderr, "servicedouble: %s: %s\n", a.path.c_str(), error.c_str());
            return false;
        }
        // The lambda's 0 is only what WithModel hands back and is ignored here.
        service.WithModel([&](ServiceModel& m) {
            file.Offer(m, a.id);
            return 0;
        });
    }
    return true;
}

// The whole file; false (and a line on the error output naming what it was for) when it
// cannot be read or is empty.
bool ReadWholeFile(const std::string& path, const char* what, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so a missing file and an empty one end in the
    // same message.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out.empty())
        std::fprintf(stderr, "servicedouble: %s: no %s to serve\n", path.c_str(), what);
    return !out.empty();
}

// The entries of an activity upload walked as {u32 magazine id, 22 bytes, u32 length n, n
// bytes}; an entry that runs past the end is not counted.
size_t CountActivityEntries(const std::vector<uint8_t>& bytes)
{
    size_t count = 0;
    // Each entry's head is 30 bytes, with its little-endian u32 extra length at offsets 26 to 29;
    // an entry whose length is 0 is just its 30 bytes.
    for (size_t pos = 0; bytes.size() - pos >= 30;) {
        const size_t extra = size_t(bytes[pos + 26]) | size_t(bytes[pos + 27]) << 8 | size_t(bytes[pos + 28]) << 16 |
                             size_t(bytes[pos + 29]) << 24;
        // The test compares against what remains after the head, so it cannot overflow: a 40-byte
        // buffer whose first entry claims 12 extra bytes stops at a count of 0.
        if (extra > bytes.size() - pos - 30)
            break;
        // pos never passes the buffer's size, so bytes.size() - pos in the loop test cannot wrap.
        pos += 30 + extra;
        ++count;
    }
    return count;
}

// Writes one line per logged request, then one per web request; a path that cannot be opened
// writes nothing and reports nothing.
void WriteLog(ServiceDouble& service, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return;
    // Each line is the index, the code as four hex digits, the layout's name or "?" when
    // CommandTable does not know the code, the fields appended below, and " refused" last.
    for (const RequestRecord& r : service.Log().Snapshot()) {
        const CommandLayout* layout = CommandTable::Find(r.Code());
        std::string magazine;
        if (r.fields.Has("magazineId"))
            magazine = " magazine=" + std::to_string(r.fields.Number("magazineId"));
        if (r.Code() == 0x8101)
            magazine += " kind=" + std::to_string(r.fields.Number("listKind")) +
                        " variant=" + std::to_string(r.fields.Number("variant"));
        if (r.Code() == 0x810B)
            magazine += " choice=" + std::to_string(r.fields.Number("choiceGroup")) + "/" +
                        std::to_string(r.fields.Number("choiceValue"));
        if (r.Code() == 0x8207)
            for (size_t i = 0; i < r.fields.Numbers("pages").size(); ++i)
                magazine += (i ? "," : " pages=") + std::to_string(r.fields.Numbers("pages")[i]);
        // A refused activity upload gets neither its count nor its entries.
        if (r.Code() == 0x8105 && !r.refused)
            magazine += " count=" + std::to_string(r.fields.Number("count")) +
                        " entries=" + std::to_string(CountActivityEntries(r.fields.Bytes("entries")));
        std::fprintf(f, "%zu 0x%04X %s%s%s\n", r.index, unsigned(r.Code()), layout ? layout->name : "?",
                     magazine.c_str(), r.refused ? " refused" : "");
    }
    for (const WebRequest& w : service.Web().Requests())
        std::fprintf(f, "web %d %s\n", w.status, w.query.c_str());
    std::fclose(f);
}

// The whole units sit above the low byte and the hundredths in it: 0x1234 prints "18.52".
std::string MoneyText(uint32_t money)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", money >> 8, money & 0xFF);
    return text;
}

// The account the reader logs in to: its balances and the issues it has paid.
void PrintAccount(const AccountData& account, const std::set<uint32_t>& paid)
{
    // a is printed as the balance and b as the monthly balance; paid ids come out in the set's
    // ascending order, or "none".
    std::string ids;
    for (uint32_t id : paid) {
        if (!ids.empty())
            ids += ',';
        ids += std::to_string(id);
    }
    std::printf("account: balance %s, monthly balance %s, paid issues: %s\n", MoneyText(account.a).c_str(),
                MoneyText(account.b).c_str(), ids.empty() ? "none" : ids.c_str());
}

void PrintMagazines(const std::vector<MagazineArgument>& magazines)
{
    for (const MagazineArgument& a : magazines)
        std::printf("magazine %u from %s\n", a.id, a.path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    DoublePorts ports;
    EndpointNames names;
    std::vector<MagazineArgument> magazines;
    Extras extras;
    // Any bad option prints the usage and exits with 2 before anything is built.
    if (!ParseArguments(argc, argv, ports, names, magazines, extras)) {
        PrintUsage();
        return 2;
    }

    // Wait for the stop signals synchronously, so no handler runs amid the servers' threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before ServiceDouble exists, so every thread it starts later inherits the mask and
    // the two signals stay pending for sigwait below instead of ending the process before the log
    // is written.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServiceDouble service;
    std::string sampleError;
    // WithModel hands back the lambda's result, so ServeSampleMagazine's 0 means the sample did
    // not build and the program exits with 1.
    if (!service.WithModel([&](ServiceModel& m) { return ServeSampleMagazine(m, &sampleError); })) {
        std::fprintf(stderr, "servicedouble: sample magazine: %s\n", sampleError.c_str());
        return 1;
    }
    if (!OfferMagazines(service, magazines))
        return 1;
    Bytes picture;
    // The picture and update files are read before the model settings below and before anything
    // listens, so an unreadable one exits with 1 without starting the servers.
    if (!extras.picturePath.empty() && !ReadWholeFile(extras.picturePath, "picture", picture))
        return 1;
    Bytes update;
    if (!extras.updatePath.empty() && !ReadWholeFile(extras.updatePath, "update package", update))
        return 1;
    // All model settings go in one call: the catalog first, which receives the served file ids,
    // then choice statuses, suggestions, pictures, update, balance and paid issues.
    service.WithModel([&](ServiceModel& m) {
        std::set<uint32_t> servedFiles;
        for (const MagazineArgument& a : magazines)
            servedFiles.insert(a.id);
        FillHomeCatalog(m, servedFiles);
        for (const auto& [id, status] : extras.choiceStatus)
            m.choiceStatus[id] = status;
        if (extras.defaultChoiceStatus >= 0)
            m.defaultChoiceStatus = uint8_t(extras.defaultChoiceStatus);
        for (const std::vector<uint32_t>& ids : extras.suggestions)
            m.suggestions.push_back(SuggestedTitle(m, ids));
        if (!picture.empty())
            for (auto& [titleId, bytes] : m.pictures)
                bytes = picture;
        if (!update.empty())
            m.update = {extras.updateVersion, update};
        // -1 means no --balance; only a changes, so the monthly balance keeps the sample's value.
        if (extras.balance >= 0)
            m.account.a = uint32_t(extras.balance);
        // Assigned even when no --paid was given, so the account then starts with no issue paid.
        m.paid = extras.paid;
        return 0;
    });
    // The web pages are filled before the overrides below: --web-status keeps the body already set
    // for the query and changes only its status.
    FillHomeWeb(service.Web(), names.rssHostName);
    if (!picture.empty())
        ServeArticlePictures(service.Web(), picture);
    for (const auto& [query, status] : extras.webStatus)
        service.Web().SetPage(query, service.Web().PageBody(query), status);
    if (extras.webHangUps)
        service.Web().HangUpOnNext(extras.webHangUps);
    if (extras.webDelayMs)
        service.Web().DelayReplies(extras.webDelayMs);
    // Each failing code gets a status fault for its next million requests, far more than a run
    // sends, so every request of that code is answered with an error.
    for (uint16_t code : extras.failing)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Status, 1}, 1000000, code);
    for (const auto& [code, wait] : extras.delayed)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Delay, wait}, 1000000, code);
    // Page requests are code 0x8207, the same code WriteLog lists pages for.
    constexpr uint16_t kPages = 0x8207;
    if (extras.pageDelayMs)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Delay, extras.pageDelayMs}, 1000000, kPages);
    // Passes along the --hangup-after-pages count, which the usage text describes as the page
    // requests answered before closing begins.
    if (extras.hangupAfterPages >= 0)
        service.Plan().ForNextRequests(Misbehaviour{Fault::Close}, 1000000, kPages, extras.hangupAfterPages);
    // Start comes only after every setting is in place; a port that cannot be bound ends the
    // program with 1.
    if (!service.Start(ports)) {
        std::fprintf(stderr, "servicedouble: cannot listen on the requested loopback ports\n");
        return 1;
    }
    // Printed in dotted form as the CONIP line of the reader's ipconfig.ini.
    const uint32_t loginAddress = service.WithModel([](ServiceModel& m) { return m.loginServerAddress; });
    // The ports printed are the ones Start actually bound, which differ from the options wherever
    // the system picked them.
    std::printf("login   127.0.0.1:%u\nlist    127.0.0.1:%u\ncontent 127.0.0.1:%u\ngateway 127.0.0.1:%u\nweb     127.0.0.1:%u\n",
                service.Port(ServerKind::Login), service.Port(ServerKind::List), service.Port(ServerKind::Content),
                service.Port(ServerKind::Gateway), service.Port(ServerKind::Web));
    std::printf("QUILLORA_ENDPOINTS=%s\n", service.EndpointsValue(names).c_str());
    std::printf("QUILLORA_GATEWAY=%s\n", names.gatewayHost.c_str());
    std::printf("ipconfig.ini line: CONIP: %s\n", DottedAddress(loginAddress).c_str());
    std::printf("sample user %u, password \"%s\", magazine %u\n", SampleData::kUserId, SampleData::kPassword,
                SampleData::kMagazineId);
    service.WithModel([](ServiceModel& m) {
        PrintAccount(m.account, m.paid);
        return 0;
    });
    PrintMagazines(magazines);
    // Flushed so that a parent reading through a pipe sees the endpoints now, since piped standard
    // output is fully buffered.
    std::fflush(stdout);

    int signal = 0;
    // Blocks until SIGINT or SIGTERM; which of the two arrived is not used.
    sigwait(&stopSignals, &signal);
    // Stopping first means the log snapshot and the request count below cover every request the
    // servers handled.
    service.Stop();
    if (!extras.logPath.empty())
        WriteLog(service, extras.logPath);
    std::printf("servicedouble: stopped after %zu requests\n", service.Log().Count());
    return 0;
}
