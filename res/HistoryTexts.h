#pragma once
// Ids of the texts of the history of changes, its undo and redo, the copy of a card kept before
// a whole-card write, and the card check. The texts are in the string table.
namespace ombrel::str {

// The words for what a change was, in the order of ChangeKind: kHistoryVerbFirst + kind.
inline constexpr int kHistoryVerbFirst = 65410; // "Paste" .. "Redo", 65410..65421
inline constexpr int kHistoryOfTitle = 65422;   // %1 = the save's title
inline constexpr int kHistoryOnTheCard = 65423; // " onto the card"
inline constexpr int kHistoryOnCard = 65449;    // " on the card"
inline constexpr int kHistoryBegunQuestion = 65450; // %1 = what
inline constexpr int kHistoryInFile = 65424; // %1 = the file
// How far a change got, in the order of RecordState: kHistoryStateFirst + state.
inline constexpr int kHistoryStateFirst = 65650; // "begun" .. "undone", 65650..65653
inline constexpr int kHistoryStoppedAt = 65654;  // %1 = the state, %2 = the frame
inline constexpr int kHistoryCardOfMode = 65655; // %1 = the card mode ("PlayStation card")

inline constexpr int kHistoryUndoItem = 65425; // %1 = what the change was
inline constexpr int kHistoryRedoItem = 65426; // %1 = what the change was
inline constexpr int kHistoryUndoQuestion = 65427;
inline constexpr int kHistoryRedoQuestion = 65428;
inline constexpr int kHistoryUndone = 65429;
inline constexpr int kHistoryRedone = 65430;
inline constexpr int kHistoryUndoFileChanged = 65431; // %1 = what, %2 = the file
inline constexpr int kHistoryRedoFileChanged = 65432; // %1 = what, %2 = the file
inline constexpr int kHistoryKeptMissing = 65433;
inline constexpr int kHistoryStepFailed = 65434;
inline constexpr int kHistoryNothingToUndo = 65435;
inline constexpr int kHistoryNothingToRedo = 65436;
inline constexpr int kHistoryNoSuchRecord = 65437; // %1 = the id
inline constexpr int kHistoryInterrupted = 65438;  // %1 = what, %2 and %4 = id, %3 = state
inline constexpr int kHistoryPruned = 65439;       // %1 = records removed, %2 = bytes kept now
inline constexpr int kHistoryExported = 65440;     // %1 = id, %2 = the file
inline constexpr int kHistoryNothingKept = 65441;  // %1 = id
inline constexpr int kHistoryUnavailable = 65442;  // %1 = why
inline constexpr int kHistoryCardNotRecorded = 65444; // %1 = why
inline constexpr int kHistoryOtherCard = 65445;       // %1 = what
inline constexpr int kHistoryCardChanged = 65446;     // %1 = what
inline constexpr int kHistoryCopyUnreadable = 65447;  // %1 = the frame
inline constexpr int kKeepCardCopy = 65448;           // %1 = the seconds it adds

// The window's Edit > Undo, Redo and History….
inline constexpr int kHistoryUndoPlain = 65470;
inline constexpr int kHistoryRedoPlain = 65471;
inline constexpr int kHistoryItem = 65472;
inline constexpr int kHistoryWindowTitle = 65473;
inline constexpr int kHistoryColumnTime = 65474;
inline constexpr int kHistoryColumnWhat = 65475;
inline constexpr int kHistoryColumnWhere = 65476;
inline constexpr int kHistoryColumnTitle = 65477;
inline constexpr int kHistoryColumnState = 65478;
inline constexpr int kHistoryUndoBackButton = 65479;
inline constexpr int kHistorySaveAsItem = 65480;
inline constexpr int kHistoryOfferUndo = 65481;
inline constexpr int kHistoryOfferSave = 65482;
inline constexpr int kHistoryCardPage = 65750; // %1 = the page of a multi-page card
// Finishing a stopped restore.
inline constexpr int kHistoryNotResumable = 65751;   // %1 = the record
inline constexpr int kHistoryResumed = 65752;        // %1 = what, %2 = the frame
inline constexpr int kHistoryOfferResume = 65753;    // %1 = the frame
inline constexpr int kHistoryResumeQuestion = 65754; // %1 = what, %2 = the frame
inline constexpr int kHistoryResumeButton = 65874;   // the History window's
inline constexpr int kHistoryResumeStopped = 66050;  // %1 = what
inline constexpr int kHistoryResumeNotWritten = 66051; // %1 = what
inline constexpr int kHistoryResumeRunning = 66052;    // %1 = what, %2 = the frame
// An undo or redo on the card that stopped after part of its writes, or before any. Tried again,
// it is refused once a frame it wrote no longer holds what the change (or the undo) left there.
inline constexpr int kHistoryUndoStopped = 66150;    // %1 = what, %2 = the change's state
inline constexpr int kHistoryRedoStopped = 66151;    // %1 = what, %2 = the change's state
inline constexpr int kHistoryUndoNotWritten = 66152; // %1 = what, %2 = the change's state
inline constexpr int kHistoryRedoNotWritten = 66153; // %1 = what, %2 = the change's state
inline constexpr int kHistoryUndoStoppedAgain = 66154; // %1 = what, %2 = the change's state
inline constexpr int kHistoryRedoStoppedAgain = 66155; // %1 = what, %2 = the change's state
// The progress line of an undo or redo on the card.
inline constexpr int kHistoryUndoing = 66156;
inline constexpr int kHistoryRedoing = 66157;
// The history's settings.
inline constexpr int kHistorySettingsItem = 65755;
inline constexpr int kHistorySettingsTitle = 65756;
inline constexpr int kHistoryOptionalBox = 65757;
inline constexpr int kHistorySizeCapLabel = 65758;
// Why the history cannot be used, and what it could not record of a change that was made.
inline constexpr int kHistoryFolderNotMade = 65800; // %1 = the folder, %2 = why
inline constexpr int kHistoryNotFinished = 65801;   // %1 = the record, %2 = why
inline constexpr int kHistoryNotPruned = 65802;     // %1 = why
inline constexpr int kHistoryNotMarked = 65803;     // %1 = the record, %2 = the state, %3 = why
inline constexpr int kHistoryTitleNotKept = 65804;  // %1 = the record, %2 = why
inline constexpr int kHistoryNotDiscarded = 65805;  // %1 = the record, %2 = why
// A record on a line of ombrel-cli history: %1 = its number, %2 = time, %3 = action, %4 = where,
// %5 = kHistoryLineTitle or nothing, %6 = state, %7 = kHistoryLineTarget or nothing.
inline constexpr int kHistoryLine = 65810;
inline constexpr int kHistoryLineTitle = 65811;  // %1 = the save's title
inline constexpr int kHistoryLineTarget = 65812; // %1 = the record an undo or redo took

// The card check.
inline constexpr int kCheckUnreadableFrame = 65460; // %1 = the frame
inline constexpr int kCheckUnreadablePage = 65461;  // %1 = the page
inline constexpr int kCheckHalfCapacity = 65462;
inline constexpr int kHalfCapacityRefused = 65463;
inline constexpr int kCardCheckPassed = 65464;
inline constexpr int kCardCheckFound = 65465; // %1 = the number of findings
inline constexpr int kToolsCheckCardItem = 65466;
inline constexpr int kToolsCheckCardPrompt = 65467;

} // namespace ombrel::str
