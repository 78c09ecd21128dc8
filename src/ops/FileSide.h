#pragma once
// Where a single-save transfer on the database file side works: the current database file of
// the card mode, the file store it is read from and committed through, and the user it talks
// to. Every transfer reads the file whole, changes the bytes in memory and commits them in one
// step, so a failure leaves the file as it was.
#include "dbfile/DatabaseFile.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/UserInteraction.h"
#include <filesystem>
#include <optional>

namespace ombrel::ops {

struct FileSide {
    FileStore& store;
    std::filesystem::path path; // the current database file of the mode
    CardMode mode;              // PlayStation: a .GME file; N64: a .N64 file
    UserInteraction& user;
};

// List positions as the file panel numbers its entries: 1 is the first entry. The file item
// itself is position 0; nothing selected (or a note line) is kNoFilePosition.
inline constexpr int kFileItemPosition = 0;
inline constexpr int kNoFilePosition = 255;

// The file checked (its name given, the file there) and read whole; for a change, under the
// file's lock. Nothing, after the user was told why, when the check or the read failed.
std::optional<db::DatabaseFile>
openFileSide(const FileSide& side,
             db::DatabaseFile::Access access = db::DatabaseFile::Access::Change);

// Commits the changed bytes as a change of that kind, titled with the save it adds or takes away.
// False, after a message naming the file, when the file could not be written (or its history
// record not made); it is then as it was.
[[nodiscard]] bool commitFileSide(const FileSide& side, const db::DatabaseFile& file,
                                  ChangeKind kind);

// The title of the first save listed in one of two contents of a database file and not in the
// other: the save a paste, delete, undelete or import adds or takes away.
std::optional<std::string> changedSaveTitle(ConstBytes before, ConstBytes after, CardMode mode);

// The title of the save whose note is in note slot `slot` of a database file (PlayStation: the
// save whose first block is slot + 1; N64: note slot + 1), where there is one.
std::optional<std::string> noteSlotTitle(ConstBytes file, CardMode mode, std::size_t slot);

} // namespace ombrel::ops
