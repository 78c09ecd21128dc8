#pragma once
// The card check: the whole card read (never written), and what is wrong with it: frames or
// pages that do not read, faults of the directory or the pak tables (what the database file check
// finds in a file), and a half-capacity clone, a PlayStation card whose upper half is its lower
// half again: frames 512..1023 repeat frames 0..511 while the first half holds a directory. On
// such a card a write to frame 512 lands on frame 0.
#include "convert/FileCheck.h"
#include "ops/Operation.h"
#include <optional>
#include <string>
#include <vector>

namespace ombrel::ops {

enum class CardFindingKind { Unreadable, Directory, HalfCapacity };

struct CardFinding {
    CardFindingKind kind = CardFindingKind::Unreadable;
    int where = 0; // the frame or page that does not read; the block, frame or page of a
                   // directory fault; the first frame beyond the real capacity
    std::string text;
    std::string code; // a directory fault's code name, as file-check gives it
};

struct CardCheckReport {
    bool checked = false; // the card was there and read to its end
    CardMode mode = CardMode::PlayStation;
    std::vector<CardFinding> findings;
    std::vector<Byte> image; // the card as read, unreadable frames as zeros
};

// The frames a half-capacity PlayStation clone really has.
inline constexpr unsigned kHalfCapacityFrames = 512;

// Whether a whole PlayStation image is a half-capacity clone's: its halves equal, the first
// holding a directory ("MC" at frame 0).
bool isHalfCapacityImage(ConstBytes image);

// Whether the card in the reader is such a clone, by four reads (frames 0, 1, 512, 513): a real
// card never has its header and first directory frame again at block 8. False on N64.
bool probeHalfCapacity(Reader& reader);

// Reads the whole card (a frame that does not read is tried three times) and checks it. The
// status check first: a card that is not there or not formatted is told as Backup tells it and
// not checked.
CardCheckReport RunCardCheck(OperationContext& context);

// The refusal before a write that reaches frame `frame` or beyond of a half-capacity clone; true
// when the write is refused (the user was told).
[[nodiscard]] bool refuseBeyondCapacity(OperationContext& context, unsigned highestFrame);

} // namespace ombrel::ops
