#pragma once
// Ids of the texts the single-save transfers on the database file side tell: a paste with no
// complete save copied (the card side tells the same text), an Undelete asked of another file or
// card mode than the delete was made in, and the entry a copied note gets when its note table
// entry was not found. The texts are in the string table.
namespace ombrel::str {

inline constexpr int kPasteWithNothingCopied = 64300;
inline constexpr int kUndeleteOtherFile = 62124; // %1 = the file the delete was made in
inline constexpr int kUndeleteOtherMode = 62125;
inline constexpr int kTitleNotCopied = 62127;

} // namespace ombrel::str
