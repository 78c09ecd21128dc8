#pragma once
// The reader's side of the serial protocol: command header, opcodes, command lengths and answer
// codes as they appear on the wire. Kept apart from the program's reader/Protocol.h on purpose,
// so that the model checks the program's bytes instead of sharing its constants.
#include "platform/Bytes.h"
#include <cstddef>

namespace ombrel::vreader::wire {

// Every command starts with "IAI" and an opcode; every answer with 'I', 'A', 'I' and a code.
inline constexpr Byte kHeader[3] = {'I', 'A', 'I'};
inline constexpr std::size_t kAnswerCodeOffset = 3;
inline constexpr std::size_t kAnswerPayloadOffset = 4;

enum class Opcode : Byte {
    Handshake = 0x00,
    Status = 0x01,
    ReadFrame = 0x02,
    WriteAddress = 0x03, // N64 readers only: latches the page of the following data phase
    WriteData = 0x04,
    ChangePage = 0x05,
    OnOff = 0x07,
    Wake = 0x27, // sent ten times after the handshake; its answers are never read
};

// Whole command lengths, header and opcode included.
inline constexpr std::size_t kHandshakeLength = 21; // opcode, 0x10, 16 challenge bytes
inline constexpr std::size_t kStatusLength = 4;
inline constexpr std::size_t kReadFrameLength = 6;      // frame low byte, frame high byte
inline constexpr std::size_t kWriteAddressLength = 6;   // frame low byte, frame high byte
inline constexpr std::size_t kPsWriteDataLength = 137;  // hi, lo, both bit-reversed, 128, checksum
inline constexpr std::size_t kN64WriteDataLength = 261; // 256 data bytes, checksum
inline constexpr std::size_t kChangePageLength = 6;     // mode byte, count
inline constexpr std::size_t kOnOffLength = 5;
inline constexpr std::size_t kWakeLength = 4;

// The wake-up probe: a run of 'X' bytes, answered with 'A', 'I' at offsets 1 and 2.
inline constexpr Byte kProbeByte = 'X';
inline constexpr std::size_t kProbeLength = 32;

// Handshake: the challenge length byte (16), then the challenge.
inline constexpr std::size_t kChallengeOffset = 5;

// Frame commands. The read and the N64 write address carry the frame low byte first.
inline constexpr std::size_t kFrameLowOffset = 4;
inline constexpr std::size_t kFrameHighOffset = 5;
inline constexpr std::size_t kPsWriteHighOffset = 4; // the PlayStation write runs high byte first
inline constexpr std::size_t kPsWriteLowOffset = 5;
inline constexpr std::size_t kPsWriteReversedHighOffset = 6;
inline constexpr std::size_t kPsWriteReversedLowOffset = 7;
inline constexpr std::size_t kPsWriteDataOffset = 8;
inline constexpr std::size_t kN64WriteDataOffset = 4;

// ChangePage: kind in bits 7-6 of the mode byte, the multi-page flag in bit 0.
inline constexpr std::size_t kPageModeOffset = 4;
inline constexpr std::size_t kPageCountOffset = 5;
inline constexpr int kPageKindShift = 6;

inline constexpr std::size_t kOnOffArgumentOffset = 4;

// Answer codes.
inline constexpr Byte kHandshakeAccepted = '@';
inline constexpr Byte kFrameData = 'A';
inline constexpr Byte kAddressAccepted = 0x27;
inline constexpr Byte kWriteAccepted = ')';
inline constexpr Byte kPageDone = '#';
inline constexpr Byte kPageBusy = '*';
inline constexpr Byte kOnOffDone = '!';
inline constexpr Byte kProbeAnswer = 'X';

// Status bytes.
inline constexpr Byte kStatusFailure = 0x21; // no message is tied to it
inline constexpr Byte kStatusNoCard = 0x22;
inline constexpr Byte kStatusReady = 0x23;
inline constexpr Byte kStatusReadError = 0x24; // also answers a frame number off the card

// Handshake identity: the kind of card the reader serves, then the firmware byte.
inline constexpr Byte kPlayStationIdentity[3] = {'P', 'S', 'X'};
inline constexpr Byte kN64Identity[3] = {'N', '6', '4'};

} // namespace ombrel::vreader::wire
