#pragma once
// One complete calibration of one sensor: identification, depth coefficients,
// 13 optical channel records and 13 attenuation channel records, and the bits
// of the parts that changed since it was last loaded or saved.
//
// Objects are shared by reference (std::shared_ptr<CalibrationDataClass>): a
// window's calibration and the viewer editing it are the same object.
//
// Properties: a read is the member named after the field; a write is "Set"
// followed by the same name. Writes that have side effects say so below.
//
// Errors raised to the caller (each caller has its own rule for them):
// - std::out_of_range: a channel outside 0..12 or an index outside its range
//   (a write that fails its check stores nothing);
// - ConversionError (Overflow): a name whose first number does not fit lambda;
// - std::domain_error: a Lumivane-6 gain write on a shared receiver whose
//   gain 1 is 0.

#include "calibration/AttenuationCal.h"
#include "calibration/ChannelCal.h"
#include "calibration/RevisedRecords.h"
#include "util/InstUtils.h"
#include "util/OperationResult.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

// Parts of a calibration: the bits of Changed, Merge and Compare.
enum CalPart : int32_t {
    CalPartMu = 0x1, // mu of the backscattering channels
    CalPartOffset = 0x2,
    CalPartGain = 0x4,
    CalPartIdentification = 0x8,
    CalPartDepth = 0x10,
    CalPartPolySigma = 0x20,
    CalPartExpSigma = 0x40,
    CalPartConfiguration = 0x80,
    CalPartTempCoeff = 0x100,
    CalPartAttenuation = 0x200,
    CalPartReference = 0x400,
    CalPartComment = 0x800,
    CalPartFlMu = 0x1000, // mu of the fluorescence channels
};

class CalibrationDataClass {
public:
    static constexpr int NumCalChannels = 13; // channels 0..12 in both record arrays

    CalibrationDataClass();

    // ---- Public fields (no side effects) ----
    double ModificationTime = 0; // day number; nothing in the program sets it
    int32_t Changed = 0;         // CalPart bits; -1 = everything changed
    QString Comment;
    bool Editing = false; // the calibration viewer is editing this object
    ::DeviceType DeviceType = DeviceUnknown;
    float bCalTemp = 0;
    double CalTime = 0; // day number from 1899-12-30, time of day as fraction
    float MaxDepth = 0;
    QString Label;
    QString SerialNum;
    QString ConfigStr;
    float DepthCal = 0;
    float DepthOff = 0;
    // Depth coefficients of the Fathra/Nerio depth computation.
    float kp1 = 0;
    float kp2 = 0;
    float P0 = 0;
    int32_t TP0 = 0;
    float kD1 = 0;
    float kD2 = 0;

    // ---- Source file ----
    // Writing loads the calibration text file at path (LoadFromFile). Only on
    // success does SourceFile become path (and CalFile with it). A failure
    // carries the message for the user: none when there is no file at path,
    // else why it could not be opened or that it holds no calibration.
    OperationResult SetSourceFile(const QString& path);
    QString SourceFile() const { return m_sourceFile; }
    // The copy last written by SaveCopyToFile while that file exists, else SourceFile.
    QString SavedFile() const;

    // ---- Channel links (a write updates the derived link flags) ----
    int16_t ChEx(int chan) const;
    void SetChEx(int chan, int16_t value);
    int16_t ChRep(int chan) const;
    void SetChRep(int chan, int16_t value);
    bool IsVirtualChannel(int chan) const;
    bool IsSharedReceiver(int chan) const;
    int16_t IsExcitationForChannel(int chan) const;
    int16_t IsReceiverForVirtualChannel(int chan) const;

    // ---- Optical channel properties ----
    double beta2bb(int chan) const;
    void Setbeta2bb(int chan, double value);
    // The write keeps the integer part; a fraction beyond 0.0001 is MuRho / 10.
    double bb2c(int chan) const;
    void Setbb2c(int chan, double value);
    // A write of a different value marks the whole calibration changed.
    double RNominal(int chan) const;
    void SetRNominal(int chan, double value);
    // The write keeps the integer part; a fraction beyond 0.0001 is SigmaExp.
    double ROutOff(int chan) const;
    void SetROutOff(int chan, double value);
    double bTempCoeff(int chan) const;
    void SetbTempCoeff(int chan, double value);
    // The write also sets lambda to the first number of the name.
    QString name(int chan) const;
    void Setname(int chan, const QString& text);
    // The write rounds to 6 decimals and keeps coupled channels in step: a
    // Lumivane-2's channel 2 follows channel 1, a Lumivane-6's virtual channel
    // follows its shared receiver.
    double gain(int chan, int setting) const;
    void Setgain(int chan, int setting, double value);
    // The write at a gain setting other than MuGain renormalises the gains.
    double Mu(int chan) const;
    void SetMu(int chan, int calGain, double value);
    int16_t MuGain(int chan) const;
    // The gain setting (1 or 2) the channel's mu and gains are relative to,
    // as the holder knows it, the gains left as they are: a file does not
    // say, and reading one takes the setting whose gain is 1.
    void SetMuGain(int chan, int16_t setting);
    double MuRho(int chan) const;
    void SetMuRho(int chan, double value);
    int16_t DarkOffset(int chan, int setting) const; // setting 0..5
    void SetDarkOffset(int chan, int setting, int16_t value);
    int16_t NomOffset(int chan, int setting) const;
    void SetNomOffset(int chan, int setting, int16_t value);
    int16_t FlOffset(int chan, int setting) const;
    void SetFlOffset(int chan, int setting, int16_t value);
    // The write recomputes a and bbTilde from the sigma parameters in use.
    int16_t lambda(int chan) const;
    void Setlambda(int chan, int16_t value);
    int16_t bDeltaLambda(int chan) const;
    void SetbDeltaLambda(int chan, int16_t value);
    // The write also sets UseSigmaExp (value > 0.0001).
    double SigmaExp(int chan) const;
    void SetSigmaExp(int chan, double value);
    bool UseSigmaExp(int chan) const;
    // i 0..2. A write with another index stores nothing and fails with a
    // message for the user.
    double Sigma(int chan, int i) const;
    OperationResult SetSigma(int chan, int i, double value);
    double a(int chan) const;
    double bbTilde(int chan) const;

    // Advances with every change of the channel and attenuation records (the
    // public fields above are not covered), and differs between calibrations
    // unless one is an unchanged copy of the other. Values derived from a
    // calibration elsewhere compare it to know whether they are current.
    uint64_t Revision() const;

    // ---- Derived values ----
    void CheckAndUpdateAll(); // UpdateMuGains, a and bbTilde, UpdateSigmas
    void UpdateMuGains();
    void UpdateSigmas();
    bool HasOffsets() const;
    // The sigma factor at pure water as older files hold it (pure water always included).
    double OldSigmaK1(int chan) const;

    // ---- Parts: merge, compare, copy, clear ----
    void Clear();
    void Merge(const CalibrationDataClass& merger, int32_t parts);
    int32_t Compare(const CalibrationDataClass& other, int32_t parts) const;
    void Copy(const CalibrationDataClass& src);

    // ---- Attenuation channel properties (chan 0..12) ----
    int16_t KLambda(int chan) const;
    void SetKLambda(int chan, int16_t value);
    int16_t KDeltaLambda(int chan) const;
    void SetKDeltaLambda(int chan, int16_t value);
    float KPath(int chan) const;
    void SetKPath(int chan, float value);
    int32_t TrNought(int chan) const;
    void SetTrNought(int chan, int32_t value);
    int32_t TrPure(int chan) const;
    void SetTrPure(int chan, int32_t value);
    int32_t TrAir(int chan) const;
    void SetTrAir(int chan, int32_t value);
    // The write also recomputes KTempNormCoeff of the channel.
    float KCalTemp(int chan) const;
    void SetKCalTemp(int chan, float value);
    float KChi(int chan, int j) const; // j 0..4
    void SetKChi(int chan, int j, float value);
    // i 0..6; the write recomputes KTempNormCoeff of every channel.
    float KTempCoeff(int chan, int i) const;
    void SetKTempCoeff(int chan, int i, float value);
    double KTempNormCoeff(int chan) const;
    int32_t KDepthThresh(int chan, int i) const; // i 0..10
    void SetKDepthThresh(int chan, int i, int32_t value);
    float KDepthCoeff(int chan, int i) const; // i 0..6
    void SetKDepthCoeff(int chan, int i, float value);
    float aPure(int chan) const;
    void SetaPure(int chan, float value);
    float betaPure(int chan) const;
    void SetbetaPure(int chan, float value);
    float KXS(int chan, int sourceChan) const; // sourceChan 0..7; stored as double
    void SetKXS(int chan, int sourceChan, float value);
    float KXR(int chan, int sourceChan) const;
    void SetKXR(int chan, int sourceChan, float value);
    float KL(int chan) const;
    void SetKL(int chan, float value);
    int32_t KS0(int chan) const;
    void SetKS0(int chan, int32_t value);
    int32_t KR0(int chan) const;
    void SetKR0(int chan, int32_t value);
    // Index 0..5. The read is normalised by the polynomial at KTPW (when that
    // is positive); the write stores the value as given and recomputes the norm.
    double KkT(int chan, int index) const;
    void SetKkT(int chan, int index, double value);
    int32_t KkTUbound() const { return 5; }
    // Index 1..2; stored as double. Writing P2 recomputes the kTauP norm.
    float KP(int chan, int index) const;
    void SetKP(int chan, int index, float value);
    float KkTauPX(int chan) const;
    void SetKkTauPX(int chan, float value);
    // Index 0..5; normalised like KkT, by the polynomial at P2.
    double KkTauP(int chan, int index) const;
    void SetKkTauP(int chan, int index, double value);
    int32_t KkTauPUbound() const { return 5; }
    double KTau0(int chan) const;
    void SetKTau0(int chan, double value);
    // The write recomputes the kT norm.
    float KTPW(int chan) const;
    void SetKTPW(int chan, float value);

    // ---- Calibration text files (defined with the file reader and writer) ----
    // heading is the caller's current section, carried from line to line and
    // updated when the line is a heading.
    void ParseLineIntoCalClass(const QString& line, QString& heading);
    // Write the calibration as a text file; the old file is replaced only once
    // the new one is complete. A calibration a file cannot hold, or a file
    // that cannot be written, fails with the reason for the user and leaves
    // the object as it was. SaveAsFile also makes path the SourceFile and
    // CalFile; SaveCopyToFile makes it the SavedFile only.
    OperationResult SaveAsFile(const QString& path);
    OperationResult SaveCopyToFile(const QString& path);

private:
    // Loads a calibration text file into this object (defined with the file
    // reader). SetSourceFile records the path on success.
    OperationResult LoadFromFile(const QString& path);
    // Gives a Corvo's channels the names its files leave out (defined with the file reader).
    void NameCorvoChannels();

    void UpdateChannelLinks();
    void UpdateAbsorptionAndBbTilde();
    void SetGainInChain(int chan, int setting, double value, uint32_t writtenChannels);
    void UpdateKTempNormCoeff();
    void UpdateKkTNorm(int chan);
    void UpdateKkTauPNorm(int chan);
    void ClearChannel(int chan);
    void CopyGainsFrom(const CalibrationDataClass& src);
    void MergeMu(const CalibrationDataClass& merger, int first, int last);
    void MergeGains(const CalibrationDataClass& merger);
    int32_t CompareChannels(const CalibrationDataClass& other, int32_t parts) const;
    int32_t CompareAttenuation(const CalibrationDataClass& other, int32_t parts) const;

    ChannelCal& Channel(int chan);
    const ChannelCal& Channel(int chan) const;
    AttenuationCal& Attenuation(int chan);
    const AttenuationCal& Attenuation(int chan) const;

    QString m_sourceFile;    // "" when none, "[multiple sources]" after Merge
    QString m_savedCopyFile; // set by SaveCopyToFile and Copy
    RevisedRecords<ChannelCal, NumCalChannels> m_channelCals;
    RevisedRecords<AttenuationCal, NumCalChannels> m_attenuationCals;
};
