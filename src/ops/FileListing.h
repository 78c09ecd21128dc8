#pragma once
// What the database file panel lists for the current file of a card mode: the file item (its
// full path), one entry per listed block or note with its note line and, on the PlayStation
// side, its save's icon, and the N64 totals line.
#include "ops/Listing.h"
#include "platform/CardMode.h"
#include "platform/FileStore.h"
#include "platform/SettingsStore.h"
#include "platform/UserInteraction.h"

namespace ombrel::ops {

// Lists DatabasePath of the mode, read whole from the store. A path without the mode's extension
// is told to the user and lists the file item alone. So does a file that is there but cannot be
// read (a folder of that name, no permission, a read error): the message names it. A missing
// file lists the file item alone without a message.
Listing ListDatabaseFile(const SettingsStore& settings, FileStore& store, CardMode mode,
                         UserInteraction& user);
// The same listing of the bytes of a database file of the mode held in memory, under rootText.
Listing listDatabaseBytes(ConstBytes file, CardMode mode, const std::string& rootText);

} // namespace ombrel::ops
