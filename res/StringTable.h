#pragma once
// The program's string table: every user-visible text, keyed by its string id, and the texts of
// the menu items, keyed by their command id.
#include <initializer_list>
#include <string>
#include <string_view>

namespace ombrel::str {

// Ids of the texts the code refers to by name.
inline constexpr int kProgramTitle = 57344;    // caption of every message box
inline constexpr int kFirmwareWarning = 57405; // reader firmware older than 1.10
inline constexpr int kReaderNotFound = 57614;  // no reader on any port
inline constexpr int kSignature = 61204;       // database file signature

// Listing texts.
inline constexpr int kMemoryCardRoot = 57380; // root item of the card panel
inline constexpr int kTitleNotInEnglish = 57381;
inline constexpr int kMiddlePageOfGame = 57613; // %1 = " %d" of the game counter
inline constexpr int kLastPageOfGame = 57666;   // %1 = " %d" of the game counter
inline constexpr int kNullEntry = 57669;
inline constexpr int kGameNull = 57671;        // %1 = " %d" of the block number
inline constexpr int kNoteGame = 61205;        // %1 = "%d, %d page(s) used"
inline constexpr int kUnreadableBlock = 61250; // %1 = " %d" of the block number
inline constexpr int kUnreadablePage = 61251;  // %1 = " %d" of the page number

// Database file messages.
inline constexpr int kInputFilename = 57356;
inline constexpr int kAlreadyExists = 57393; // %1 = the full path
inline constexpr int kGmeNotFound = 57607;
inline constexpr int kN64NotFound = 57676;
inline constexpr int kN64NotFoundForRestore = 57687; // same text as kN64NotFound

// Why a database file could not be read or written; %1 = the full path.
inline constexpr int kFileNotFound = 62100;
inline constexpr int kFileIsFolder = 62101;
inline constexpr int kFileNoPermission = 62102;
inline constexpr int kFileTooLarge = 62103;
inline constexpr int kFileReadFailed = 62104;
inline constexpr int kFileCannotCreate = 62105;
inline constexpr int kFileWriteFailed = 62106;
inline constexpr int kFileCommitFailed = 62107;
inline constexpr int kFileWrongSize = 62108;
inline constexpr int kFileNoHistory = 65400;

// An operation that failed inside (the worker stops it and goes on).
inline constexpr int kOperationOutOfMemory = 62110;
inline constexpr int kOperationFailed = 62111; // %1 = what went wrong
// A command refused because another one has the reader.
inline constexpr int kReaderBusy = 62120;

// Database file selection: chooser titles, filters and the mode-dependent "Data File" items.
inline constexpr int kSelectGmeFileTitle = 57375;
inline constexpr int kGmeDatabaseFilter = 57376;
inline constexpr int kCreateNewGmeFileMenu = 57406;
inline constexpr int kSelectGmeFileMenu = 57407;
inline constexpr int kCreateNewN64FileMenu = 57408;
inline constexpr int kSelectN64FileMenu = 57409;
inline constexpr int kSelectN64FileTitle = 61211;
inline constexpr int kN64DatabaseFilter = 61212;

// Card questions.
inline constexpr int kNotFormattedQuestion = 57615;
inline constexpr int kNotRecognizedQuestion = 61216;

// Status-bar texts of the status codes.
inline constexpr int kStatusDeviceNotRecognised = 57384; // 0x20
inline constexpr int kStatusSoftwareProblem = 57385;     // 0x21
inline constexpr int kStatusCardNotInserted = 57386;     // 0x22
inline constexpr int kStatusCardNotRecognized = 57387;   // 0x24
inline constexpr int kStatusNewCard = 57388;             // 0x25
inline constexpr int kStatusReaderWithCard = 57389;      // 0x23, 0x40, 0x41
inline constexpr int kStatusDataFileError = 61218;       // 0x26
inline constexpr int kStatusNotFormatted = 57383;        // 85
inline constexpr int kStatusPakIdAreaDamaged = 61260;    // 86
inline constexpr int kStatusPakDamaged = 61261;          // 87
inline constexpr int kStatusReaderNotFound = 57382;      // 255

// Main window: idle status text, key-state indicators, exit question.
inline constexpr int kReady = 57345;
inline constexpr int kExitQuestion = 57395;
inline constexpr int kIndicatorCaps = 59137;
inline constexpr int kIndicatorNum = 59138;
inline constexpr int kIndicatorScroll = 59139;

// Command bar button captions, left to right.
inline constexpr int kButtonBackup = 57346;
inline constexpr int kButtonRestore = 57347;
inline constexpr int kButtonDuplicate = 57348;
inline constexpr int kButtonReformat = 57349;
inline constexpr int kButtonEmail = 57350;
inline constexpr int kButtonDelete = 57351;
inline constexpr int kButtonRefresh = 57352;
inline constexpr int kButtonExit = 57353;

// Backup: target chooser, replace question, cancel questions.
inline constexpr int kReplaceExistingFile = 57354; // %1 = the target path
inline constexpr int kGmeExtension = 57392;
inline constexpr int kCancelBackupGme = 57401;
inline constexpr int kSelectNewGame = 57605;
inline constexpr int kGameFileFilterGme = 57606;
inline constexpr int kGameFileFilterN64 = 61206;
inline constexpr int kN64Extension = 61207;
inline constexpr int kCancelBackupN64 = 61208;
inline constexpr int kSelectNewGameN64 = 61209; // same text as kSelectNewGame

// Answers of the card during a transfer, and the cancel questions of the transfer dialogs.
inline constexpr int kCancelOperation = 57357;
inline constexpr int kNewCardEmpty = 57358;
inline constexpr int kCancelOperationInvalidates = 57402;
inline constexpr int kNoCardSonyRetry = 57610;
inline constexpr int kReadError = 57611;
inline constexpr int kInsertSameCard = 57672;
inline constexpr int kNoCardN64Retry = 57674;
inline constexpr int kNoCardSonyRetryInvalidates = 57679;
inline constexpr int kNoCardN64RetryInvalidates = 57682;

// Restore.
inline constexpr int kRestoreFromTitle = 57403;
inline constexpr int kRestoreErrorCaption = 57608;
inline constexpr int kRestoreQuestionGme = 57612;
inline constexpr int kRestoreQuestionN64 = 61213;

// Duplicate: the dialog's two guide lines, its activity line and the overwrite question.
inline constexpr int kInsertSourceCard = 57646;
inline constexpr int kInsertTargetCard = 57647;
inline constexpr int kTargetHasGames = 57648;
inline constexpr int kStartCopyHint = 57659;
inline constexpr int kReading = 57660;
inline constexpr int kStartDuplicationHint = 57661;
inline constexpr int kWriting = 57662;
inline constexpr int kDuplicationCompleted = 57663;
inline constexpr int kInsertAnotherTarget = 57667;

// Re-format.
inline constexpr int kReformatQuestion = 57639;

// Restore: a source file too short for the blocks it would write.
inline constexpr int kRestoreFileTooShort = 61502; // %1 = the file

// A transfer stopped because the reader kept answering "failure" for one frame or page.
inline constexpr int kReaderFailureAtFrame = 61510; // %1 = the frame number
inline constexpr int kReaderFailureAtPage = 61511;  // %1 = the page number

// Single-save copy, paste, delete on the card and in the file.
inline constexpr int kNotEnoughSpace = 57377;
inline constexpr int kDeleteOnCardQuestion = 57651;
inline constexpr int kDeleteInGmeFileQuestion = 57652;
inline constexpr int kOverwriteSaveQuestion = 57655;
inline constexpr int kCannotSelectAll = 57657;
inline constexpr int kNullGameSelected = 57658;
inline constexpr int kSameGameTwice = 57668;
inline constexpr int kDeleteInN64FileQuestion = 57685;
inline constexpr int kSixteenNotesOnly = 61215;

// Page switching.
inline constexpr int kChangePageFailed = 57394;

// Application commands: Copy and Paste questions, status pre-check, unformatted card.
inline constexpr int kCopyQuestion = 57359;
inline constexpr int kPasteQuestion = 57656;
// The Edit menu's Paste while a copied save can be pasted: %1 its title.
inline constexpr int kPasteSavedTitleMenu = 65200;
// The status bar's page pane of a multi-page card, and its tip.
inline constexpr int kCardPageNumber = 65201;
inline constexpr int kCardPageUnknown = 65202;
inline constexpr int kCardPageCounted = 65203;
// The status bar's percentage beside its progress bar.
inline constexpr int kProgressPercent = 65204;
inline constexpr int kNoCardSony = 57683;
inline constexpr int kNoCardN64 = 57684;
inline constexpr int kCardNotFormatted = 57686;

// E-mail launcher: the user-defined client, the program chooser and the bad-path message.
inline constexpr int kMailClientUserDefined = 57370;
inline constexpr int kMailPathInvalid = 57372;
inline constexpr int kSelectMailProgramTitle = 57373;

// Main window: the popup menus of menu 128, the help window's title.
inline constexpr int kMenuMemoryCard = 61400;
inline constexpr int kMenuChangePage = 61401;
inline constexpr int kMenuEdit = 61402;
inline constexpr int kMenuDataFile = 61403;
inline constexpr int kMenuHelp = 61404;
inline constexpr int kHelpWindowTitle = 61405;

// About box.
inline constexpr int kAboutCaption = 61410;
inline constexpr int kAboutFirmwareLabel = 61411;
inline constexpr int kAboutVersionLabel = 61412;
inline constexpr int kProgramVersion = 61413;

// The whole-card dialogs: captions, the shared Start and Browse buttons, the file labels and the
// Re-Format dialog's explanation. Their Cancel and Help buttons use kDialogCancelButton and
// kDialogHelpButton.
inline constexpr int kBackupCaption = 61440;
inline constexpr int kRestoreCaption = 61441;
inline constexpr int kReformatCaption = 61442;
inline constexpr int kDuplicateCaption = 61443;
inline constexpr int kStartButton = 61444;
inline constexpr int kBrowseButton = 61445;
inline constexpr int kBackupToLabel = 61446;
inline constexpr int kRestoreFromLabel = 61447;
inline constexpr int kReformatExplanation = 61448;

// The panels: the "Notes Editing" dialog; the status of a card listed with frames it could not
// read.
inline constexpr int kNotesEditingCaption = 61430;
inline constexpr int kOkButtonText = 61431;
inline constexpr int kCancelButtonText = 61432;
inline constexpr int kStatusCardReadIncompletely = 61433;
// The file panel's file item while no database file of the mode has been chosen.
inline constexpr int kNoDatabaseFileChosen = 61434;

// Jump Relative dialog.
inline constexpr int kJumpRelativeCaption = 61460;
inline constexpr int kJumpPagesLabel = 61461;
inline constexpr int kJumpForwardButton = 61462;
inline constexpr int kJumpBackwardButton = 61463;
inline constexpr int kDialogCancelButton = 61464;
inline constexpr int kDialogHelpButton = 61465;
inline constexpr int kJumpPagesInvalid = 61466;

// E-mail dialog and the e-mail programs of this desktop (clients 0 to 3 of the list).
inline constexpr int kMailCaption = 61470;
inline constexpr int kMailClientLabel = 61471;
inline constexpr int kMailRunLabel = 61472;
inline constexpr int kMailBrowseButton = 61473;
inline constexpr int kMailLaunchButton = 61474;
inline constexpr int kMailClientDesktop = 61475;
inline constexpr int kMailClientThunderbird = 61476;
inline constexpr int kMailClientEvolution = 61477;
inline constexpr int kMailClientKMail = 61478;
inline constexpr int kMailProgramAnyFilter = 61479;

// Command ids of the main menu (menu 128) and of the two panels' context menus.
inline constexpr int kCmdReformat = 32774;
inline constexpr int kCmdDuplicate = 32778;
inline constexpr int kCmdDelete = 32780;
inline constexpr int kCmdBackup = 32807;
inline constexpr int kCmdRestore = 32808;
inline constexpr int kCmdSelectFile = 32812;
inline constexpr int kCmdCardPanelCopy = 32813;
inline constexpr int kCmdCardPanelPaste = 32814;
inline constexpr int kCmdCardPanelDelete = 32815;
inline constexpr int kCmdRefresh = 32816;
inline constexpr int kCmdEmail = 32817;
inline constexpr int kCmdFilePanelCopy = 32818;
inline constexpr int kCmdFilePanelPaste = 32819;
inline constexpr int kCmdFilePanelDelete = 32820;
inline constexpr int kCmdFilePanelEdit = 32821;
inline constexpr int kCmdCreateNewFile = 32822;
inline constexpr int kCmdNextPage = 32823;
inline constexpr int kCmdPreviousPage = 32824;
inline constexpr int kCmdFastForward = 32825;
inline constexpr int kCmdFastBackward = 32826;
inline constexpr int kCmdJumpRelative = 32827;
inline constexpr int kCmdMultiPageCard = 32828;
inline constexpr int kCmdCopy = 57634;
inline constexpr int kCmdPaste = 57637;
inline constexpr int kCmdUndelete = 57643;
inline constexpr int kCmdAbout = 57664;
inline constexpr int kCmdExit = 57665;
inline constexpr int kCmdHelpContents = 57667;
inline constexpr int kCmdHelpIndex = 57669;

// Conversions, single saves, and the check and repair of database files.
inline constexpr int kKindUnknown = 64100;
inline constexpr int kKindGmeDatabase = 64101;
inline constexpr int kKindN64Database = 64102;
inline constexpr int kKindPsCard = 64103;
inline constexpr int kKindPspCard = 64104;
inline constexpr int kKindPak = 64105;
inline constexpr int kKindFourPaks = 64106;
inline constexpr int kKindCombinedSave = 64107;
inline constexpr int kFoundOddSize = 64110;            // %1 = the size
inline constexpr int kFoundNeitherCardNorPaks = 64111; // 131,072 bytes of neither platform
inline constexpr int kFoundNoPak = 64112;              // %1 = the size
inline constexpr int kFoundNoPspHeader = 64113;
inline constexpr int kFoundSingleSave = 64114;        // %1 = the size
inline constexpr int kOutputUnknownExtension = 64120; // %1 = the extension
inline constexpr int kOutputReadOnlyPsp = 64121;
inline constexpr int kOutputReadOnlyCombined = 64122;
inline constexpr int kOutputWrongPlatformPs = 64123;  // a PlayStation card into an N64 form
inline constexpr int kOutputWrongPlatformN64 = 64124; // an N64 pak into a PlayStation form
inline constexpr int kPakSlotRange = 64125;
inline constexpr int kInputRefused = 64130;     // %1 = the file, %2 = what was found
inline constexpr int kOutputRefused = 64131;    // %1 = the file, %2 = why
inline constexpr int kOutputExists = 64132;     // %1 = the file
inline constexpr int kNotesNotCarried = 64133;  // %1 = the database file
inline constexpr int kConverted = 64136;        // %1 = input, %2 = its kind, %3 = output, %4
inline constexpr int kNoSaveAtPosition = 64140; // %1 = the position
inline constexpr int kNotADatabaseFile = 64141; // %1 = the kind the extension names
inline constexpr int kNotASaveFile = 64142;     // %1 = the size
inline constexpr int kPsSaveIntoN64File = 64143;
inline constexpr int kNoteIntoGmeFile = 64144;
inline constexpr int kBadPosition = 64145;                // %1 = the argument
inline constexpr int kFindingFileSize = 64150;            // %1 = size, %2 = layout size, %3 = found
inline constexpr int kFindingFrameZeroMirror = 64152;     // %1 = mirror, %2 = frame byte
inline constexpr int kFindingStateMirror = 64153;         // %1 = block, %2 mirror, %3 dir
inline constexpr int kFindingLinkMirror = 64154;          // %1 = block, %2 mirror, %3 dir
inline constexpr int kFindingDirectoryChecksum = 64155;   // %1 = block, %2 found, %3 due
inline constexpr int kFindingPsLinkOutOfRange = 64156;    // %1 = block, %2 = link
inline constexpr int kFindingPsLinkIntoOtherSave = 64157; // %1 = block, %2 = target
inline constexpr int kFindingChainEndsEarly = 64158;      // %1 = block, %2 = first block
inline constexpr int kFindingBlockUnreached = 64159;      // %1 = block, %2 = state
inline constexpr int kFindingIdChecksum = 64160;          // %1 = A, %2 = sum
inline constexpr int kFindingIdSecondChecksum = 64161;    // %1 = B, %2 = due
inline constexpr int kFindingIdCopy = 64162;              // %1 = copy offset
inline constexpr int kFindingInodeChecksum = 64163;       // %1 = page, %2 found, %3 due
inline constexpr int kFindingInodeCopy = 64164;
inline constexpr int kFindingNoteLinkOutOfRange = 64165; // %1 = entry, %2 = page
inline constexpr int kFindingNoteLinkToFree = 64166;     // %1 = entry, %2 = page
inline constexpr int kFindingSharedPage = 64167;         // %1, %2 = entries, %3 = page
inline constexpr int kCheckPassed = 64170;               // %1 = the file
inline constexpr int kRepairRefused = 64171;             // %1 = the file
inline constexpr int kRepaired = 64172;                  // %1 = the file, %2 = count
inline constexpr int kRepairQuestion = 64173;            // %1 = the file, %2 = count
inline constexpr int kNothingToRepair = 64174;           // %1 = the file
inline constexpr int kFileListWarning = 64175;
inline constexpr int kFileListOddWarning = 64176; // %1 file, %2 size, %3 found

// The window's Tools menu, the offers made for a dropped file, and the repair bar.
inline constexpr int kMenuTools = 64200;
inline constexpr int kToolsConvertItem = 64201;
inline constexpr int kToolsExportItem = 64202;
inline constexpr int kToolsImportItem = 64203;
inline constexpr int kToolsCheckItem = 64204;
inline constexpr int kToolsRepairItem = 64205;
inline constexpr int kToolsConvertPrompt = 64206;
inline constexpr int kToolsExportPrompt = 64207;
inline constexpr int kToolsImportPrompt = 64208;
inline constexpr int kToolsCheckPrompt = 64209;
inline constexpr int kToolsRepairPrompt = 64210;
inline constexpr int kConvertFromTitle = 64211;
inline constexpr int kConvertToTitle = 64212;
inline constexpr int kExportSaveTitle = 64213;
inline constexpr int kImportSaveTitle = 64214;
inline constexpr int kAnyFileFilter = 64215;
inline constexpr int kMcsExportFilter = 64216;
inline constexpr int kNoteExportFilter = 64217;
inline constexpr int kSaveImportFilter = 64218;
inline constexpr int kConvertToFilter = 64219;
inline constexpr int kSelectSaveFirst = 64220;
inline constexpr int kSaveExported = 64221;           // %1 = the output file
inline constexpr int kImportDroppedQuestion = 64222;  // %1 = the save file, %2 = the database file
inline constexpr int kConvertDroppedQuestion = 64223; // %1 = the file, %2 = what it holds
inline constexpr int kDroppedOtherPlatform = 64224;   // %1 = the file, %2 = what it holds
inline constexpr int kSaveImported = 64225;           // %1 = the save file, %2 = the database file
inline constexpr int kRepairBarText = 64226;          // %1 = the number of findings
inline constexpr int kRepairBarButton = 64227;
inline constexpr int kCheckFindings = 64228; // %1 = the file, %2 = the number of findings
inline constexpr int kNewDatabaseTitle = 64229;
inline constexpr int kPakChoiceTitle = 64230;
inline constexpr int kPakChoiceLabel = 64231; // %1 = the file
inline constexpr int kPakChoiceItem = 64232;  // %1 = the pak, 1 to 4

// The text of a string id; empty for an id the table does not hold.
std::string_view text(int id);

// The text of a string id with "%1" replaced by arg.
std::string format(int id, std::string_view arg);
// The text of a string id with "%1", "%2", ... replaced by the arguments in order.
std::string format(int id, std::initializer_list<std::string_view> args);

// The status-bar text of a status code; empty for a code without a text.
std::string_view statusText(int code);

// The item text of a menu command as the menu resource gives it ("&" marks the access key, "\t"
// starts the shortcut); empty for a command without a menu item. The "Data File" items change
// with the card mode: their mode texts are the string entries kCreateNew.../kSelect...FileMenu.
std::string_view menuText(int commandId);

// The status-bar prompt of a menu command, shown while its item is highlighted; empty for none.
std::string_view menuPrompt(int commandId);

} // namespace ombrel::str
