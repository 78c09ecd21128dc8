#pragma once
// The card image inside the current database file as a save medium. open() checks the file and
// reads it whole; every frame is then read and written in memory, and commit() writes the file
// back in one step, so a job that fails leaves the file as it was. A .GME file's tables come from
// its header mirrors, which follow every directory frame written; a deleted save's notes are
// cleared; an overwritten save's leftover blocks have their links cut. No progress is shown.
#include "card/FrameSource.h"
#include "dbfile/DatabaseFile.h"
#include "ops/FileSide.h"
#include "ops/SaveMedium.h"
#include <optional>

namespace ombrel::ops {

class FileMedium : public SaveMedium {
public:
    // A medium only read from (a copy) may be opened for reading: it then takes no lock, and
    // waits for none another program holds.
    explicit FileMedium(const FileSide& side,
                        db::DatabaseFile::Access access = db::DatabaseFile::Access::Change);

    Side side() const override { return Side::File; }
    CardMode mode() const override { return m_side.mode; }
    [[nodiscard]] bool open() override;
    FrameSource& frames() override { return m_frames; }
    bool stopped() const override { return false; }
    void directoryFrameWritten(int block, ConstBytes frame) override;
    void saveDeleted(int position, std::span<const int> blocks) override;
    [[nodiscard]] bool commit(ChangeKind kind) override;
    bool changed() const override { return m_committed; }
    Leftovers leftovers() const override { return Leftovers::CutLinks; }
    bool showsProgress() const override { return false; }
    int deleteQuestion() const override;
    MediumPlace place() const override;
    PlaceRefusal refusePlace(const MediumPlace& recorded) override;

    // The file's bytes as read and changed so far (empty before open()).
    ConstBytes bytes() const;

protected:
    void buildPsTables(const PsCardDirectory& directory, ps::DirectoryTables& tables) override;
    std::vector<Byte> lead() const override;
    void putLead(ConstBytes lead) override;

private:
    FileSide m_side;
    db::DatabaseFile::Access m_access;
    std::optional<db::DatabaseFile> m_file;
    MemoryFrameSource m_frames;
    bool m_committed = false;
};

} // namespace ombrel::ops
