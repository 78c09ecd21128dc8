#pragma once
// The system part of the card in the reader as the single-save transfers read it once at their
// start: frames 0..15 of a PlayStation card with the directory tables built from them, or the
// inode and note tables of an N64 pak with the pak tables.
#include "ops/SaveMedium.h"

namespace ombrel::ops {

// Reads frames 0..15 and builds the tables from directory frames 1..15. False when a frame could
// not be read.
bool readPsCardDirectory(FrameSource& card, PsCardDirectory& directory);

// Reads the note table and the inode table and builds the pak tables (with the free pages when
// withFreePages). False when a page could not be read.
bool readPakCardDirectory(FrameSource& card, PakCardDirectory& directory, bool withFreePages);

} // namespace ombrel::ops
