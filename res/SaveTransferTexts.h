#pragma once
// Ids of the texts the single-save transfers tell: the progress lines of copy and delete, a paste
// with no complete save copied, an Undelete asked of another file, card mode or card than the
// delete was made on, the entry a copied note gets when its note table entry was not found, and
// the command-line tool's refusal of a save of the other platform for the card, and a save
// dragged off the card onto a place that is no file of this computer, and the status-bar lines
// that say what a transfer did. The texts are in
// the string table.
namespace ombrel::str {

inline constexpr int kProgressCopying = 62121;
inline constexpr int kProgressDeleting = 62122;
inline constexpr int kProgressPreparingUndelete = 62123;
inline constexpr int kPasteWithNothingCopied = 64300;
inline constexpr int kUndeleteOtherFile = 62124; // %1 = the file the delete was made in
inline constexpr int kUndeleteOtherMode = 62125;
inline constexpr int kUndeleteOtherCard = 62126;
inline constexpr int kTitleNotCopied = 62127;
inline constexpr int kDesktopDropNotLocal = 62128; // %1 = the URI the file manager named
inline constexpr int kPsSaveOntoPak = 64306;
// The status-bar line after a transfer went through; %1 = the save's title, %2 = the database
// file's name.
inline constexpr int kCopiedFromCard = 65100;
inline constexpr int kCopiedFromFile = 65101;
inline constexpr int kPastedOntoCard = 65102;
inline constexpr int kPastedIntoFile = 65103;
inline constexpr int kDeletedFromCard = 65104;
inline constexpr int kDeletedFromFile = 65105;
inline constexpr int kUndeletedOnCard = 65106;
inline constexpr int kUndeletedInFile = 65107;
inline constexpr int kDataFolderNotMade = 65108; // %1 = the folder
// A save dragged out of the file panel whose file could not be made; %1 = why.
inline constexpr int kDragFileFailed = 65109;
inline constexpr int kNoDragFolder = 65110;
inline constexpr int kNoteOntoPsCard = 64307;

} // namespace ombrel::str
