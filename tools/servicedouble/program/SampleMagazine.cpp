/*
 * Turns the sample description into magazine bytes with the builder, parses those bytes back as a
 * magazine file and stores its blobs under the sample id; any failing step returns 0 with its
 * reason.
 */
#include "SampleMagazine.h"

#include "MagBuilder.h"
#include "MagDescription.h"
#include "SampleDescription.h"
#include "servicedouble/MagazineFile.h"
#include "servicedouble/SampleData.h"

namespace servicedouble {

int ServeSampleMagazine(ServiceModel& model, std::string* error)
{
    mag::Magazine description;
    if (!mag::ParseDescription(kSampleDescription, &description, error))
        return 0;
    MagazineFile file;
    if (!MagazineFile::Parse(mag::Build(description).bytes, &file, error))
        return 0;
    model.magazines[SampleData::kMagazineId] = file.blobs;
    return 1;
}

} // namespace servicedouble
