#pragma once
// Ids of the texts that say why a search found no reader: per port tried, and of the system's
// USB-serial adapters. The texts are in the string table.
namespace ombrel::str {

inline constexpr int kNoSerialPort = 65000;
// %1 = the COM number, %2 = the device.
inline constexpr int kPortMissing = 65001;
inline constexpr int kPortNotInGroup = 65002;  // %3 = the port's group
inline constexpr int kPortGroupNotYet = 65003; // %3 = the port's group
inline constexpr int kPortNoPermission = 65004;
inline constexpr int kPortBusyBy = 65005; // %3 = the programs that have it open
inline constexpr int kPortBusy = 65006;
inline constexpr int kPortNoHardware = 65007;
inline constexpr int kPortOpenFailed = 65008; // %3 = the system's reason
inline constexpr int kPortNoAnswer = 65009;
inline constexpr int kPortNoAnswerShared = 65010; // %3 = the programs that have it open
inline constexpr int kPortHandshakeFailed = 65011;
inline constexpr int kPortReaderFound = 65012;
// %1 = the adapter, as "VID:PID PRODUCT".
inline constexpr int kAdapterTakenByBrltty = 65013;
inline constexpr int kAdapterVanished = 65014;
inline constexpr int kBrlttyRunning = 65015;

} // namespace ombrel::str
