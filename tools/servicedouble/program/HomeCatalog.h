// What the double offers the reader's home screen: a dozen categories (one of forty entries,
// one of exactly ten), in the lists free and charged magazines (the free list only free ones)
// with small list pictures, prices and sizes in KB and MB, one magazine without a picture and
// one made only for another screen class.
#pragma once

#include "servicedouble/ServiceModel.h"

#include <cstdint>
#include <set>

namespace servicedouble {

// Fills the lists of kinds 1-3 and the categories; every listed magazine gets a list picture
// of 60 x 80. The magazines given with --magazine (already in the lists, their ids in
// `servedFiles`) keep their place, and their list picture is their own cover shrunk, in its
// colours. The list by id of every listed magazine's entry value is the first list.
void FillHomeCatalog(ServiceModel& model, const std::set<uint32_t>& servedFiles);

// A suggestion entry listing the magazines of those ids as its issues (a listed magazine
// keeps its title, texts and issue; another gets a plain issue on the content server).
TitleEntry SuggestedTitle(const ServiceModel& model, const std::vector<uint32_t>& magazineIds);

} // namespace servicedouble
