#pragma once
// A file store that fails on purpose: reads and kinds come from the store it wraps; a commit can
// be made to fail where it would be opened, after a given number of bytes, or at the final
// rename, and every read and commit can be refused as a file the user may not touch (which a
// real file on disk cannot show when the tests run as root). A failed commit touches nothing on
// disk, as the real store promises.
#include "platform/FileStore.h"
#include <optional>

namespace ombrel::test {

class FailingFileStore : public FileStore {
public:
    enum class Fault { None, AtOpen, AfterBytes, AtCommit, NoPermission };

    explicit FailingFileStore(FileStore& real) : m_real(real) {}

    void failAtOpen() { m_fault = Fault::AtOpen; }
    void failAfterBytes(std::size_t count) {
        m_fault = Fault::AfterBytes;
        m_byteLimit = count;
    }
    void failAtCommit() { m_fault = Fault::AtCommit; }
    void denyAccess() { m_fault = Fault::NoPermission; }
    void heal() { m_fault = Fault::None; }

    FileKind kind(const std::filesystem::path& path) override { return m_real.kind(path); }
    [[nodiscard]] std::optional<FileError> makeFolders(const std::filesystem::path& path) override {
        return m_real.makeFolders(path);
    }
    FileBytes read(const std::filesystem::path& path, std::size_t maxSize) override {
        if (m_fault == Fault::NoPermission)
            return {{}, FileError{FileProblem::NoPermission, path}};
        return m_real.read(path, maxSize);
    }
    [[nodiscard]] std::optional<FileError> readInto(const std::filesystem::path& path,
                                                    std::size_t maxSize,
                                                    std::vector<Byte>& bytes) override {
        if (m_fault == Fault::NoPermission)
            return FileError{FileProblem::NoPermission, path};
        return m_real.readInto(path, maxSize, bytes);
    }
    [[nodiscard]] std::optional<FileError> makeFolder(const std::filesystem::path& path) override {
        if (m_fault != Fault::None)
            return FileError{FileProblem::CannotCreate, path};
        return m_real.makeFolder(path);
    }
    [[nodiscard]] std::optional<FileError> commit(const std::filesystem::path& path,
                                                  ConstBytes bytes) override {
        ++commits;
        switch (m_fault) {
        case Fault::None:
            return m_real.commit(path, bytes);
        case Fault::AtOpen:
            return FileError{FileProblem::CannotCreate, path};
        case Fault::AfterBytes:
            // A commit short enough to fit under the limit goes through.
            if (bytes.size() <= m_byteLimit)
                return m_real.commit(path, bytes);
            return FileError{FileProblem::WriteFailed, path};
        case Fault::AtCommit:
            return FileError{FileProblem::CommitFailed, path};
        case Fault::NoPermission:
            return FileError{FileProblem::NoPermission, path};
        }
        return std::nullopt;
    }

    int commits = 0;

private:
    FileStore& m_real;
    Fault m_fault = Fault::None;
    std::size_t m_byteLimit = 0;
};

} // namespace ombrel::test
