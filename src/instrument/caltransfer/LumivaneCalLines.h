#pragma once
// The lines that write a calibration into a Lumivane: one channel line
// ("ccl") and, when the calibration has offsets, one offset line ("cof") per
// channel, the global line ("gcf,*") and the clock line ("date"). Numbers go
// out with "." as decimal point whatever the regional settings; every line
// ends with CR.
//
// Two fields of the channel line carry two values each: the reference offset
// with the sigma exponent in its fraction, and bb2c with a tenth of muRho in
// its fraction. The sensor reports them back the same way and the
// calibration splits them again (ROutOff and bb2c keep the integer part), so
// only values that survive that split may be sent.

#include <QString>
#include <optional>

class CalibrationDataClass;

// The packed values, or nullopt when they would not read back unchanged: a
// sigma exponent must be 0 or lie above 0.0001 and below 1; muRho / 10 must
// lie below 1 in size and keep the sign of bb2c (it takes any sign when bb2c
// is 0).
std::optional<double> PackReferenceOffset(double rOutOff, double sigmaExp);
std::optional<double> PackBb2c(double bb2c, double muRho);

// Why the calibration's channels cannot be sent so that they read back as
// they are, for the user; "" when they can.
QString LumivaneSendProblem(const CalibrationDataClass& cal);

// The lines for channel c (from 0). Only for a calibration without a send
// problem.
QString ChannelCalLine(const CalibrationDataClass& cal, int c);
QString OffsetLine(const CalibrationDataClass& cal, int c);
QString GlobalCalLine(const CalibrationDataClass& cal);
// The sensor's clock set to a day number: "date,MM/dd/yy hh:mm:ss".
QString ClockLine(double dayNumber);

// Whether two values agree to six significant digits.
bool SameToSixDigits(double a, double b);
