/*
 * Opens and closes the owned handle, and folds flush, stream-error and close failures into one
 * result.
 */
#include "StdioFile.h"

namespace renovix {

StdioFile::~StdioFile()
{
    Close();
}

bool StdioFile::Open(const std::filesystem::path& path, const char* mode)
{
    Close();
    m_file = std::fopen(path.c_str(), mode);
    return m_file != nullptr;
}

bool StdioFile::Close()
{
    if (!m_file)
        return true;
    // fclose is attempted even when the flush failed, and the handle is dropped either way, so it
    // is never closed twice.
    const bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return ok && closed;
}

}  // namespace renovix
