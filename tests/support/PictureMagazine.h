// A magazine of three picture pages (id 7, titled "T"), built and written to a host path, for
// the tests that open the viewer; the programs that use it link the magazine builder.
#pragma once

#include "MagBuilder.h"
#include "MagDescription.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void WritePictureMagazine(const std::string& host)
{
    std::string text = "magazine id=7 design=240x320 catalog=-1 title=\"T\"\n";
    for (int i = 0; i < 3; ++i)
        text += "page id=" + std::to_string(100 + i) + " type=content background=png:240x320\n";
    mag::Magazine m;
    std::string error;
    EXPECT_TRUE(mag::ParseDescription(text, &m, &error)) << error;
    const std::vector<uint8_t> bytes = mag::Build(m).bytes;
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
