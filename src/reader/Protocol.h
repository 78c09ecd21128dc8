#pragma once
// The reader's wire protocol: command bytes, answer layout and codes, time budgets and attempt
// counts. Every command starts with "IAI" and an opcode; every answer carries 'A' and 'I' at
// offsets 1 and 2 and its answer code at offset 3.
#include "platform/Bytes.h"
#include "reader/VerifyChallenge.h"
#include <array>
#include <cstddef>
#include <cstdint>

namespace ombrel::protocol {

// Command header.
inline constexpr Byte kCommandHeader[3] = {'I', 'A', 'I'};
inline constexpr std::size_t kOpcodeOffset = 3;
inline constexpr std::size_t kArgumentOffset = 4;

// Opcodes.
inline constexpr Byte kOpHandshake = 0x00;
inline constexpr Byte kOpStatus = 0x01;
inline constexpr Byte kOpReadFrame = 0x02;
inline constexpr Byte kOpWriteAddress = 0x03; // N64 only: the frame of the next data phase
inline constexpr Byte kOpWriteData = 0x04;
inline constexpr Byte kOpChangePage = 0x05;
inline constexpr Byte kOpOnOff = 0x07;
inline constexpr Byte kOpAfterHandshake = 0x27; // sent ten times after a handshake, never answered

// Answer layout.
inline constexpr std::size_t kAnswerMark1Offset = 1; // 'A'
inline constexpr std::size_t kAnswerMark2Offset = 2; // 'I'
inline constexpr std::size_t kAnswerCodeOffset = 3;
inline constexpr std::size_t kAnswerDataOffset = 4;
inline constexpr Byte kAnswerMark1 = 'A';
inline constexpr Byte kAnswerMark2 = 'I';

// Answer codes.
inline constexpr Byte kCodeHandshake = '@';     // 0x40
inline constexpr Byte kCodeFrameData = 'A';     // 0x41
inline constexpr Byte kCodeAddressTaken = 0x27; // N64 write address accepted
inline constexpr Byte kCodeWritten = ')';       // 0x29
inline constexpr Byte kCodePageDone = '#';      // 0x23
inline constexpr Byte kCodePageBusy = '*';      // 0x2A: still moving, keep waiting

// Status bytes (answer code of the status query).
inline constexpr Byte kStatusUnformatted =
    0x20; // not formatted (PlayStation), not recognised (N64)
inline constexpr Byte kStatusFailure = 0x21;
inline constexpr Byte kStatusNoCard = 0x22;
inline constexpr Byte kStatusReady = 0x23;
inline constexpr Byte kStatusReadError = 0x24;
inline constexpr Byte kStatusNoCardToo = 0x25;
inline constexpr Byte kStatusNewCard = 0x2A;
inline constexpr Byte kStatusPresent = 0x40;    // card present, taken as ready by some checks
inline constexpr Byte kStatusPresentToo = 0x41; // likewise
inline constexpr Byte kNoAnswer = 0xFF;

// Handshake: "IAI", opcode, challenge length, challenge. The answer holds the verification
// byte, three identity characters ("PSX" for a PlayStation reader) and the firmware version.
inline constexpr std::size_t kChallengeOffset = 5;
inline constexpr std::size_t kHandshakeLength = kChallengeOffset + kChallengeLength;
inline constexpr std::size_t kVerificationOffset = 4;
inline constexpr std::size_t kIdentityOffset = 5;
inline constexpr Byte kPlayStationIdentity[3] = {'P', 'S', 'X'};
inline constexpr std::size_t kFirmwareOffset = 8;
inline constexpr std::size_t kHandshakeAnswerLength = 9;
inline constexpr Byte kFirstSupportedFirmware = 0x44; // 1.10

// Status answer: the header and its code; a status has no payload.
inline constexpr std::size_t kStatusAnswerLength = kAnswerCodeOffset + 1;

// Frames.
inline constexpr std::size_t kPsFrameSize = 128;
inline constexpr std::size_t kN64FrameSize = 256;
// Frame read answer: header (4), data, checksum (1).
inline constexpr std::size_t kReadAnswerOverhead = kAnswerDataOffset + 1;
// PlayStation data phase: header (4), address high, low, both bit-reversed (4), data, checksum.
inline constexpr std::size_t kPsWriteAddressLength = 4;
inline constexpr std::size_t kPsWriteLength =
    kArgumentOffset + kPsWriteAddressLength + kPsFrameSize + 1;
// N64 data phase: header (4), data, checksum.
inline constexpr std::size_t kN64WriteLength = kArgumentOffset + kN64FrameSize + 1;

// Page change: the kind (0..3) in bits 7-6 of the mode byte, the multi-page flag in bit 0.
inline constexpr int kPageKindCount = 4;
inline constexpr int kPageKindShift = 6;
inline constexpr Byte kMultiPageBit = 0x01;

// The wake-up probe of the discovery: 32 bytes of 'X'.
inline constexpr Byte kProbeByte = 'X';
inline constexpr std::size_t kProbeLength = 32;

// Budgets (milliseconds) and attempt counts.
inline constexpr std::uint32_t kProbeBudgetMs = 20;
inline constexpr int kProbeAttempts = 5;
inline constexpr std::uint32_t kLinePulseMs = 200;
inline constexpr std::uint32_t kHandshakeBudgetMs = 200;
inline constexpr int kHandshakeAttempts = 20;
inline constexpr std::uint32_t kAfterHandshakePauseMs = 5;
inline constexpr int kAfterHandshakeCommands = 10;
inline constexpr std::uint32_t kAfterHandshakeWaitMs = 20;
inline constexpr std::uint32_t kStatusBudgetMs = 50;
inline constexpr int kStatusAttempts = 20;
inline constexpr int kReadAttempts = 10;
inline constexpr int kReadAttemptsWithoutPause = 6; // attempts 0..5 retry at once
inline constexpr std::uint32_t kReadRetryPauseMs = 100;
inline constexpr std::uint32_t kWriteAddressBudgetMs = 20;
inline constexpr int kWriteAddressTries = 20;
inline constexpr int kWriteAttempts = 5;
inline constexpr std::uint32_t kChangePageBudgetMs = 300;
inline constexpr int kChangePageAttempts = 5;
inline constexpr std::uint32_t kOnOffBudgetMs = 50;
inline constexpr int kOnOffAttempts = 20;

// Baud rates by baud index: 0, 1, 2, anything else.
inline constexpr std::int32_t kBaudRates[4] = {9600, 19200, 38400, 57600};
// Frame answer budgets by baud index for 128-byte frames; doubled for 256-byte frames.
inline constexpr std::uint32_t kFrameAnswerBudgetsMs[4] = {300, 175, 112, 90};
inline constexpr Byte kBaudIndex38400 = 2; // the speed every search uses

// A command of `length` bytes with its header and opcode filled in and zeros after them.
template <std::size_t length> constexpr std::array<Byte, length> command(Byte opcode) {
    static_assert(length > kOpcodeOffset);
    std::array<Byte, length> bytes{};
    bytes[0] = kCommandHeader[0];
    bytes[1] = kCommandHeader[1];
    bytes[2] = kCommandHeader[2];
    bytes[kOpcodeOffset] = opcode;
    return bytes;
}

inline constexpr std::size_t baudSlot(Byte baudIndex) {
    return baudIndex < 3 ? baudIndex : 3;
}

} // namespace ombrel::protocol
