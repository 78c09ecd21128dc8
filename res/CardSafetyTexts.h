#pragma once
// Ids of the texts told when a card is not the one an operation started on, when a write does not
// read back as written, and when a database file cannot be safely changed or read. The texts are
// in the string table.

namespace ombrel::str {

// A frame or page that still read back otherwise after its rewrites. %1 = the frame or page,
// %2 = the saves on it.
inline constexpr int kWriteNotKeptFrame = 65300;
inline constexpr int kWriteNotKeptPage = 65301;
// The saves on a frame: the directory, a note without a name (%1 = its entry number), none.
inline constexpr int kSavesOnDirectory = 65302;
inline constexpr int kUnnamedNote = 65303;
inline constexpr int kSavesOnNothing = 65304;
// A frame that does not answer while a card is in the reader. %1 = the frame or page.
inline constexpr int kCardDoesNotAnswerFrame = 65305;
inline constexpr int kCardDoesNotAnswerPage = 65306;

// A database file, image or save file that is no regular file, and one that another program
// changed between the read and the commit of a change. %1 = the file.
inline constexpr int kFileNotRegular = 65307;
inline constexpr int kFileChangedSince = 65308;

// A restore that would write nothing: the file is not marked for it (%2 = the mark), or its
// header marks every block free while its directory holds saves. %1 = the file.
inline constexpr int kRestoreNotMarked = 65309;
inline constexpr int kRestoreMirrorsFree = 65310;
// A symbolic link to nothing, named as a file to create. %1 = the link.
inline constexpr int kFileDanglingLink = 65312;
// The setting that reads back whole-card writes: its Tools menu item and prompt, and the time the
// reading back took (%1 = seconds), in the window's status bar and on ombrel-cli's standard error.
inline constexpr int kToolsReadBackItem = 65313;
inline constexpr int kToolsReadBackPrompt = 65314;
inline constexpr int kReadBackTook = 65315;
inline constexpr int kReadBackTookCli = 65316;
// The file check: a page in use that no note holds. %1 = the page.
inline constexpr int kFindingOrphanPage = 65317;
// A listing that found space in use by no save, and inode tables that differ. %1 = blocks/pages.
inline constexpr int kListingOrphanBlocks = 65318;
inline constexpr int kListingOrphanPages = 65319;
inline constexpr int kListingInodeCopyDiffers = 65320;
inline constexpr int kStatusOrphans = 65321;
// A paste that stopped in its directory writes, whose entries were put back.
inline constexpr int kPasteDirectoryPutBack = 65322;
// A paste over a save on the card that stopped, the history of changes keeping that save as it
// was, or not.
inline constexpr int kPasteOverSaveStoppedKept = 65900;
inline constexpr int kPasteOverSaveStoppedLost = 65901;
// A write that the reader answered with an error.
inline constexpr int kWriteError = 65311;

} // namespace ombrel::str
