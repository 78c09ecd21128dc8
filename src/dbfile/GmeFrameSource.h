#pragma once
// The card image inside a .GME file as a frame source. Every frame read or written opens the
// file, works at the frame's offset and closes it again. Reads past the end of a short file
// yield zeros; writes are refused unless the file has exactly the layout's size.
#include "card/FrameSource.h"
#include "dbfile/DatabaseFile.h"
#include <filesystem>

namespace ombrel::db::gme {

class GmeFrameSource : public FrameSource {
public:
    explicit GmeFrameSource(std::filesystem::path path) : m_path(std::move(path)) {}

    std::size_t frameSize() const override;
    bool readFrame(unsigned frame, Bytes out) override;
    bool writeFrame(unsigned frame, ConstBytes data) override;

    // Why the last read or write failed (WrongSize for a file whose size is not the layout's).
    DatabaseFile::Error lastError() const { return m_lastError; }

private:
    std::filesystem::path m_path;
    DatabaseFile::Error m_lastError = DatabaseFile::Error::None;
};

} // namespace ombrel::db::gme
