// The double's default behaviour: every request of the command table answered
// correctly from the service model. Hooks may call Answer() and alter the result.
#pragma once

#include "Reply.h"
#include "RequestRecord.h"
#include "ServiceModel.h"

namespace servicedouble {

class DefaultScript {
public:
    // A refused login, as the service answers it: 4 for an account it does not know, 5 for
    // a wrong password (the reader tells the user the account or password is wrong).
    static constexpr uint8_t kUnknownAccount = 4;
    static constexpr uint8_t kWrongPassword = 5;
    // Status bytes the double uses where the service's own values are not known.
    static constexpr uint8_t kUnknownUser = 2;
    static constexpr uint8_t kNotAvailable = 2;
    // A charge the account cannot pay (the reader's server state 3).
    static constexpr uint8_t kChargeRefused = 128;
    // The list request's mode that asks for the service's suggestions.
    static constexpr uint8_t kSuggestionMode = 3;

    static Replies Answer(const RequestRecord& request, ServiceModel& model);

private:
    static Bytes Register(const DecodedFields& f, ServiceModel& model);
    static Bytes Login(const DecodedFields& f, ServiceModel& model);
    static Bytes MagList(const DecodedFields& f, ServiceModel& model);
    static Bytes ListById(const DecodedFields& f, ServiceModel& model);
    static Bytes Pictures(const DecodedFields& f, ServiceModel& model);
    static Bytes Prices(const DecodedFields& f, ServiceModel& model);
    static Bytes UpdateChunk(const DecodedFields& f, ServiceModel& model);
    static Bytes AccountUpdate(const DecodedFields& f, ServiceModel& model);
    static Bytes MagazineFlag(const DecodedFields& f, ServiceModel& model);
    static Bytes MagazineChoice(const DecodedFields& f, ServiceModel& model);
    static Bytes MagInfo(const DecodedFields& f, ServiceModel& model);
    static Bytes OpenMagazine(const DecodedFields& f, ServiceModel& model);
    static Bytes CloseMagazine(const DecodedFields& f, ServiceModel& model);
    static Reply MagHeader(const DecodedFields& f, ServiceModel& model);
    static Bytes Pages(const DecodedFields& f, ServiceModel& model);
    static Bytes Cover(const DecodedFields& f, ServiceModel& model);

    // The magazine a content request names, when it exists (and, with a
    // session, only when that session has it open).
    static const MagazineBlobs* FindMagazine(const DecodedFields& f, const ServiceModel& model, bool needsSession);
};

} // namespace servicedouble
