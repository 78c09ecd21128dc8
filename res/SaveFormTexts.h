#pragma once
// Ids of the texts of the single-save forms of other programs and devices, of a save's game and
// region, and of splitting a card into per-game cards and merging cards. The texts are in the
// string table.
namespace ombrel::str {

// What a file that is no single save this program takes is instead.
inline constexpr int kNotAPsSave = 65500;    // %1 = the size
inline constexpr int kNotANote = 65501;      // %1 = the size
inline constexpr int kFormWithoutSc = 65502; // %1 = the size, %2 = the form, %3 = the offset
inline constexpr int kPs2Psv = 65503;
inline constexpr int kPsvSizeWrong = 65504;         // %1 = the size field, %2 = the blocks' bytes
inline constexpr int kWholeImageNotSave = 65505;    // %1 = the size, %2 = what it holds
inline constexpr int kPs2Card = 65506;              // %1 = the size
inline constexpr int kHeaderedCard = 65507;         // %1 = the size
inline constexpr int kRawNameUnusable = 65508;      // %1 = the file name
inline constexpr int kRawPagesNeedCodes = 65509;    // %1 = the file name
inline constexpr int kMcsWithoutFirstState = 65519; // %1 = the size, %2 = byte 0
inline constexpr int kPsvNeitherPlatform = 65523;   // %1, %2 = the words at 0x38 and 0x3C

// The forms' names.
inline constexpr int kFormMcs = 65510;
inline constexpr int kFormDevice = 65511;
inline constexpr int kFormRawBlocks = 65512;
inline constexpr int kFormPsv = 65513;
inline constexpr int kFormNote = 65514;
inline constexpr int kFormRawPages = 65515;

// Where a PlayStation game was sold.
inline constexpr int kRegionNorthAmerica = 65520;
inline constexpr int kRegionEurope = 65521;
inline constexpr int kRegionJapan = 65522;
inline constexpr int kRegionNorthAmericaShort = 65870;
inline constexpr int kRegionEuropeShort = 65871;
inline constexpr int kRegionJapanShort = 65872;

// A save's game beside its entry: "%1, %2" the product and region (or game and publisher
// codes), and "%1  [%2]" the entry's text with that.
inline constexpr int kGameTextPair = 65524;
inline constexpr int kListedWithGame = 65525;
// The product and the region's short name, where the pair above does not fit.
inline constexpr int kGameTextShortPair = 65873;

// Names under which no save is written.
inline constexpr int kPsvReadOnly = 65516;
inline constexpr int kNoPsSaveName = 65517; // %1 = the extension
inline constexpr int kNoNoteName = 65518;   // %1 = the extension

// Splitting a card into per-game cards, and merging cards.
inline constexpr int kBlocksCount = 65526;       // %1 = the number
inline constexpr int kPagesCount = 65527;        // %1 = the number
inline constexpr int kSaveOfInput = 65528;       // %1 input, %2 position, %3 name, %4 size
inline constexpr int kMergeNoFit = 65530;        // %1 = needed, %2 = left, %3 = the saves
inline constexpr int kMergeTooManyNotes = 65531; // %1 = the notes
inline constexpr int kMergeSameGame = 65532;     // %1 = the save, %2 = why
inline constexpr int kMergeMixedPlatforms = 65533; // %1, %2 one input and its kind, %3, %4
inline constexpr int kSplitUnknownLayout = 65535;  // %1 = the name, %2 = the names
inline constexpr int kSplitNoSaves = 65536;        // %1 = the source
inline constexpr int kSplitDone = 65537;           // %1 = how many, %2 = the folder
inline constexpr int kReplaceFilesQuestion = 65538; // %1 = the files
inline constexpr int kMergeDone = 65539;           // %1 saves, %2 inputs, %3 output
inline constexpr int kSplitPlacedRefused = 65540;  // %1 = the save, %2 = why
inline constexpr int kMergeNotesDropped = 65541;   // %1 = the output

// The window's Split into Per-Game Cards and Merge Cards.
inline constexpr int kToolsSplitItem = 65550;
inline constexpr int kToolsSplitPrompt = 65551;
inline constexpr int kToolsMergeItem = 65552;
inline constexpr int kToolsMergePrompt = 65553;
inline constexpr int kSplitTitle = 65554;
inline constexpr int kSplitWhichCard = 65555;
inline constexpr int kSplitFromCard = 65556;
inline constexpr int kSplitFromCurrentFile = 65557; // %1 = the file
inline constexpr int kSplitFromOtherFile = 65558;
inline constexpr int kSplitWhichLayout = 65559;
inline constexpr int kLayoutRawCards = 65560;
inline constexpr int kLayoutDuckStation = 65561;
inline constexpr int kLayoutMemcardPro = 65562;
inline constexpr int kLayoutBeetle = 65563;
inline constexpr int kLayoutMisterPs = 65564;
inline constexpr int kLayoutRawPaks = 65565;
inline constexpr int kLayoutMisterN64 = 65566;
inline constexpr int kSplitFolderTitle = 65567;
inline constexpr int kMergeInputsTitle = 65568;
inline constexpr int kMergeOutputTitle = 65569;
inline constexpr int kMergeInputFilter = 65570;
inline constexpr int kMergePsOutputFilter = 65571;
inline constexpr int kMergePakOutputFilter = 65572;

// Restore from a card or pak image.
inline constexpr int kRestoreOtherPlatform = 65600; // %1 = the file, %2 = what it holds
inline constexpr int kRestoreCardImageFilter = 65601;
inline constexpr int kRestorePakImageFilter = 65602;
// The question which pak of a file of four is split, merged or restored.
inline constexpr int kPakChoiceTakenLabel = 65603; // %1 = the file

} // namespace ombrel::str
