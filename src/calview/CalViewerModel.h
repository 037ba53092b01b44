#pragma once
// What the calibration viewer does, without its window: it shows one
// calibration and lets the user change its numbers and comment, channel by
// channel, on a working copy of its own. The calibration it was given (the
// source) changes only when the user confirms, and then takes the whole
// working copy, the time of the calibration stamped when anything but the
// comment was typed, and the change bits of what the user typed. What the
// user typed is what they changed in a box (CalTypedValues.h), never a
// difference the working copy shows.
//
// The boxes are texts by control name (CalViewerBoxes.h); the window puts
// what the user typed here before each operation and shows what is here
// after it.

#include "calibration/CalibrationDataClass.h"
#include "calview/CalTypedValues.h"
#include "calview/CalViewerBoxes.h"

#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>

// Where the calibration came from, as the viewer's caption, "File" and
// "Path" show it.
struct CalSourceTexts {
    QString caption;
    QString file;
    QString path;
};

class CalViewerModel {
public:
    explicit CalViewerModel(std::shared_ptr<CalibrationDataClass> source);

    const std::shared_ptr<CalibrationDataClass>& srcCal() const { return m_source; }
    const CalibrationDataClass& WorkCal() const { return m_work; }
    int CurrentChannel() const { return m_currentChannel; }
    // The channel whose gains the channel shown follows (its gain boxes
    // show them worked out and take nothing); -1 when they are its own.
    int FollowedChannel() const { return GainsFollowedChannel(m_work, m_currentChannel); }
    CalOffsetKind OffsetKind() const { return m_offsetKind; }

    // The boxes' texts, by control name; also the labels "FileBox",
    // "PathBox", "CalTimeBox" and "MaxDepthBox".
    QMap<QString, QString> boxes;

    // Starts over from the source: channel 0, dark offsets, fresh working
    // copies, every box filled; the source counts as being edited.
    void Initialise();
    // Fresh working copies of the source; the boxes are not refilled.
    void CopySrcCal();
    // Every box from the working copy, for the channel shown.
    void LoadDataIntoCalForm();
    // Every box into the working copy, for the channel shown.
    void SaveDataFromCalForm();
    // Stores the boxes into the channel shown so far, then shows channel to.
    void ChangeChannel(int to);
    // Stores the offset boxes into the kind shown so far, then shows the
    // offsets of the new kind (0 where the calibration has none).
    void SelectOffsetKind(CalOffsetKind kind);
    // Confirms the user's changes: the boxes go into the working copy, and
    // the working copy into the source. now is the present day number. The
    // values typed since the last confirmation, as they went in, and those
    // worked out since over what was there.
    CalConfirmedValues SaveChangesToSourceCal(double now);
    // The parts the user has typed into since the working copies were taken.
    int32_t localChanged();
    // The values typed and not yet confirmed, as the boxes hold them.
    std::vector<CalTypedValue> TypedValues();
    // Those, and the values worked out and not yet confirmed.
    CalConfirmedValues PendingValues();
    // Shows the source afresh (fresh working copies, every box refilled),
    // except that a box whose text its field refuses keeps that text: a
    // reload by the calibration dialog never puts the old value in its
    // place behind the user's back.
    void Reload();
    // Sigma k1 of every channel recomputed in the working copy; the boxes
    // show it, dropping what was typed but not yet stored. A typed Sigma k1
    // gives way to the one worked out, confirmed or not: once confirmed, it
    // is typed no more.
    void UpdateSigmas();
    // The source is no longer being edited.
    void Unload();

    // Where the working copy came from: the caption's text, which the
    // window takes, and the "File" and "Path" boxes.
    CalSourceTexts ShowCalSource();

private:
    const std::shared_ptr<CalibrationDataClass> m_source;
    CalibrationDataClass m_work;
    int m_currentChannel = 0;
    CalOffsetKind m_offsetKind = NoOffsetKind;
    int32_t m_typedParts = 0; // confirmed since the working copies were taken
    CalBoxTyping m_typing;
    // Worked out since the working copies were taken or last confirmed.
    std::vector<CalEditableValue> m_workedOut;
};

// "unknown" for 0, else the depth in the invariant form with a blank before
// a depth that is not negative, and " m" (" 200 m").
QString MaxDepthText(float maxDepth);
