// A whole magazine from the builder and a few broken variants; record files of the right
// sizes.
#include "MagBuilder.h"
#include "MagDescription.h"
#include "Seeds.h"

namespace seeds {

void WriteMagazineSeeds(const std::filesystem::path& dir)
{
    mag::Magazine m;
    std::string error;
    // The description gives a content page with a text run, a picture, a fill and two actions, two
    // pages of type catalog, and a fourth page line that carries missing.
    mag::ParseDescription(R"(magazine id=3 catalog=1 title="t" text2="u"
magaction number=1 kind=4 value=2
page id=1 background=png:2x2
desc text="d"
area rect=1,1,50,50 order=1
text rect=1,1,50,50
run size=9 text="ab"
picture rect=1,1,9,9 image=jpeg:2x2
fill rect=1,1,2,2 color=1,2,3
action number=0 kind=1 rect=1,1,9,9 colors=1,1,1;2,2,2;3,3,3
action number=3 kind=3 text="x"
goods a=1 value=2
adgd value=3
page id=2 type=catalog
style list=1,1,200,300 row=20
column id=1 title="c"
item column=1 targets=1,3 text2="n" text3="m"
page id=3 type=catalog
item targets=1 text1="a" text2="b"
page id=4 missing
)",
                          &m, &error);
    mag::Built b = mag::Build(m);
    Save(dir / "whole.hmag", b.bytes);
    int n = 0;
    for (const char* field : {"page[0].length", "page[0].areas.count", "page[0].area[0].elementCount",
                              "page[1].items.count", "header.pageCount", "page[0].area[0].element[0].runCount"}) {
        // Each field name is broken on a copy of b, so every variant starts from the same built
        // bytes and b stays whole.
        mag::Built broken = b;
        broken.Break(field, 0xFFFF);
        // n names the six variants broken0.hmag to broken5.hmag, in the order of the field list.
        Save(dir / ("broken" + std::to_string(n++) + ".hmag"), broken.bytes);
    }
}

void WriteClientFileSeeds(const std::filesystem::path& dir)
{
    // 672 bytes is two 336-byte blocks of 0x41, and 84 bytes is three 28-byte blocks of 0x01, so
    // both files are whole multiples of their record size.
    Save(dir / "loadlist.dat", Bytes(336 * 2, 0x41));
    Save(dir / "price.dat", Bytes(28 * 3, 0x01));
}

}  // namespace seeds
