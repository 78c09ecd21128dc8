#pragma once
// The steps the single-save jobs (copy, paste, delete, undelete) share on a medium: how a job
// that stopped or went through is reported, a refusal told, and the directory writes that the
// medium's own bookkeeping follows.
#include "card/PakTables.h"
#include "ops/SaveMedium.h"
#include "ops/TransferOutcome.h"
#include "platform/UserInteraction.h"
#include <string>

namespace ombrel::ops {

// The system pages of a pak a paste or a delete writes: the inode table and its copy, then the
// note table. The tables that claim pages go before the entry that makes a note visible.
inline constexpr unsigned kPakSystemPages[] = {n64::kInodePage, n64::kInodeCopyPage,
                                               n64::kNotePage0, n64::kNotePage1};

// A job that stopped at a frame or could not open or commit its medium (told already).
TransferOutcome stoppedOutcome(const SaveMedium& medium);
// A job that went through, about the save of that title.
TransferOutcome doneOutcome(const SaveMedium& medium, std::string title);
// A refusal, told with OK and the error icon.
TransferOutcome refuseOutcome(UserInteraction& user, int textId);

// Writes directory frame `block` and lets the medium follow it.
[[nodiscard]] bool writeDirectoryFrame(SaveMedium& medium, int block, ConstBytes frame);
// Marks directory frame `block` free: the state gets the free bits over its low nibble, and
// under Leftovers::CutLinks both link bytes become 0xFF. The checksum is renewed.
[[nodiscard]] bool freeDirectoryFrame(SaveMedium& medium, int block, SaveMedium::Leftovers links);
// The same on a frame already read.
[[nodiscard]] bool freeDirectoryFrame(SaveMedium& medium, int block, PsFrame frame,
                                      SaveMedium::Leftovers links);

} // namespace ombrel::ops
