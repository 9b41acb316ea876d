// Update packages from the package builder: compressed as shipped and with an end marker,
// their bare containers, and a few damaged ones.
#include "Seeds.h"

#include "UpdatePackageBuilder.h"

namespace seeds {

void WritePackageSeeds(const std::filesystem::path& dir)
{
    using namespace updatepkg;
    UpdatePackageBuilder builder;
    // The entries use the current folder, a nested backslash path, an empty folder and an empty
    // file.
    builder.Add(u".\\", u"Quillora.exe", Bytes(300, 0x90));
    builder.Add(u"icon", u"textres.dat", {4, 0, u'a', 0, 0, 0});
    builder.Add(u"skin\\big", u"back.png", Bytes(64, 0x55));
    builder.Add(u"", u"empty.txt", {});
    Save(dir / "files.container", builder.BuildContainer());
    Bytes shipped;
    // A failed build saves no file and leaves shipped for the check below.
    if (builder.BuildPackage(shipped))
        Save(dir / "files.pkg", shipped);
    Bytes marked;
    // The second build passes other LZMA options and is saved as files-marker.pkg.
    if (builder.BuildPackage(marked, LzmaOptions{1, false}))
        Save(dir / "files-marker.pkg", marked);
    // The damaged variants exist only if the shipped build produced bytes: for a 100-byte package
    // the cut keeps 50 bytes and the changed byte sits at offset 97.
    if (!shipped.empty()) {
        Save(dir / "truncated.pkg", damage::Truncated(shipped, shipped.size() / 2));
        Save(dir / "flipped.pkg", damage::FlippedByte(shipped, shipped.size() - 3));
        Save(dir / "declared.pkg", damage::DeclaredSize(shipped, 10));
    }

    UpdatePackageBuilder escaping;
    // A folder made of two .. steps, for the target's check that no entry leaves the program
    // folder.
    escaping.Add(u"..\\..", u"evil.exe", Bytes(8, 1));
    Save(dir / "escaping.container", escaping.BuildContainer());
    UpdatePackageBuilder miscounted;
    miscounted.Add(u"a", u"b", Bytes(4, 2));
    // Declares three entries while the container holds one.
    miscounted.SetDeclaredCount(3);
    Save(dir / "miscounted.container", miscounted.BuildContainer());
}

}  // namespace seeds
