// The service's own sample magazine (9001) as the program serves it: a real magazine file
// written by the magazine builder from its sample description.
#pragma once

#include "servicedouble/ServiceModel.h"

#include <string>

namespace servicedouble {

// Serves the sample magazine under its id; 0 and the reason when the description does not
// build a sound file.
int ServeSampleMagazine(ServiceModel& model, std::string* error);

} // namespace servicedouble
