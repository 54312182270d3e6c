#pragma once
// The two keyed records of the info packet. A line is a key with its colon,
// a value and a carriage return.

#include "WizardEntries.h"

namespace kelmark {

inline constexpr char kLineEnd = '\r';
inline constexpr std::size_t kMaxRecordLength = 512;

// 0x00, the image offset of the first serial byte, 0x0D.
ByteString SerialStartValue(const WizardEntries& entries);
// The serial byte count as one byte, 0x0D.
ByteString SerialLengthValue(const WizardEntries& entries);
// "HEX", "DEC" or empty.
ByteString CountStyleCode(const WizardEntries& entries);
// "BIN", "ASC" or empty.
ByteString SerialCodingCode(const WizardEntries& entries);
// "mmddyy hh:nn:ss 4.00".
ByteString DateVersionStamp(const StampTime& time);

// DV, P0..P3, SESTA, LEN, CNT, COD, START#, CN, CT.
ByteString BuildSettingsRecord(const WizardEntries& entries);
// The same with the entries' ImageSize already known.
ByteString BuildSettingsRecord(const WizardEntries& entries, int imageSize);
// AD, MS, CI, ST, ZI, CO, PH, FX, DC.
ByteString BuildContactRecord(const WizardEntries& entries, const StampTime& time);

} // namespace kelmark
