/*
 * Writes a file's points into a window's chart one at a time and shows them in steps. The order is
 * Begin, then for each point MakeRoom, the values and position, and NextPoint; Finish, which the
 * destructor also calls, shows the rest. These steps share m_point, the 1-based point being
 * filled. The window can close during a question or a progress step, so the chart is held by a
 * QPointer and looked up again through Group.
 */
#include "filecommands/FileLoadSession.h"

#include "chart/MaxGraphPoints.h"
#include "chart/PlotLayout.h"
#include "chart/PlotSeriesValues.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"
#include "util/UserServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {

constexpr int CapacityStep = 1000;
constexpr int ProgressEvery = 300;
constexpr int ProgressFrom = 2000;
// One minute as a fraction of a day, 1/1440: a span of 0.5 day gives 720 minutes.
constexpr double MinuteInDays = 0.0006944444444444445;
constexpr double FeetPerMetre = 39.37 / 12;
constexpr qint64 ProgressUnit = 128;

} // namespace

double ElapsedMinutes(double time, double start)
{
    return (time - start) / MinuteInDays;
}

FileLoadSession::FileLoadSession(WindowContext& window, bool reread)
    : m_reread(reread), m_window(window), m_plot(m_window.Plot), m_chart(m_plot.Chart)
{
}

FileLoadSession::~FileLoadSession()
{
    Finish();
}

ChartGroup* FileLoadSession::Group(int number) const
{
    if (!m_chart)
        return nullptr;
    ChartGroup& group = m_chart->Group(number);
    return number == 1 || group.NumSeries() > 0 ? &group : nullptr;
}

void FileLoadSession::Begin()
{
    if (!m_chart)
        return;
    m_wasBatched = m_chart->IsBatched();
    m_chart->SetIsBatched(true);
    for (int number : {1, 2}) {
        if (ChartGroup* group = Group(number))
            group->SetLastPoint(1, 1);
    }
    m_begun = true;
}

void FileLoadSession::ShowBusyPointer()
{
    if (!m_busyPointer)
        m_busyPointer.emplace();
}

void FileLoadSession::FailOpen(const QString& path, const QString& reason)
{
    if (m_chart)
        m_chart->SetIsBatched(false);
    // With the mark cleared, the Finish in the destructor does not touch the chart again.
    m_begun = false;
    ShowErrorMessage(QStringLiteral("Error opening ") + path + QStringLiteral(": ") + reason +
                     QStringLiteral("."));
}

bool FileLoadSession::GroupFull() const
{
    const ChartGroup* first = Group(1);
    // The comparison is >= because capacity grows by whole steps: with a limit of 2500, a capacity
    // of 2000 grows to 3000, and point 3001 is the first without room.
    return first && m_point > first->NumPoints(1) && first->NumPoints(1) >= MaxGraphPoints;
}

bool FileLoadSession::MakeRoom(qint64 lineStart, qint64& groupPosition, const QString& closingText)
{
    ChartGroup* first = Group(1);
    if (!first)
        return false;
    const int capacity = first->NumPoints(1);
    if (m_point <= capacity)
        return true;
    if (capacity < MaxGraphPoints) {
        for (int number : {1, 2}) {
            if (ChartGroup* group = Group(number)) {
                // The number of points shown is noted before the resize and put back after it, so
                // that growing neither reveals unwritten points nor hides written ones.
                const int shown = group->LastPoint(1);
                for (int series = 1; series <= group->NumSeries(); ++series)
                    group->SetNumPoints(series, capacity + CapacityStep);
                group->SetLastPoint(1, shown);
            }
        }
        return true;
    }
    if (m_reread)
        return false; // the shown group is complete
    QObject* owner = m_window.View().DialogOwner();
    const int answer =
        AskYesNoCancel(QStringLiteral("This file contains more points than can be displayed at one "
                                      "time. Would you like to stop now and display this group of ") +
                           LeadingBlankNumberText(capacity) + QStringLiteral(" points, ") + closingText,
                       QStringLiteral("Stop"), QStringLiteral("Next"), QString(), AnswerYes, true, owner);
    // Any answer but "Next" ends the load. The chart is tested again because the window can close
    // while the question is up.
    if (answer != AnswerNo || !m_chart)
        return false;
    // Points are filled from 1 again over the old group's values, with the capacity kept. The line
    // just read becomes the new group's first point, so its offset is recorded as the group's
    // position.
    m_point = 1;
    for (int number : {1, 2}) {
        if (ChartGroup* group = Group(number))
            group->SetLastPoint(1, 0);
    }
    groupPosition = lineStart;
    return true;
}

void FileLoadSession::SetY(int group, int series, double value)
{
    if (ChartGroup* target = Group(group))
        target->SetY(series, m_point, value);
}

void FileLoadSession::SetX(int group, double value)
{
    if (ChartGroup* target = Group(group))
        target->SetX(1, m_point, value);
}

void FileLoadSession::WriteValues(DeviceType type, const CalibratedSample& sample, const RawSample& raw,
                                  const PlotView& view)
{
    for (const PlotSeries& series : PlotLayoutOf(type).Series()) {
        // A missing value is written as NaN, not skipped: after "Next" the point may still hold a
        // value of the group before.
        if (TakesValue(series, view))
            SetY(series.group, SeriesNumber(series, view),
                 SeriesValue(series, sample, raw, view).value_or(NoChartValue));
    }
}

void FileLoadSession::WritePosition(double depth, double minutes)
{
    const bool depthAlong = m_plot.VsDepth || VisibilityView();
    const double along = depthAlong ? depth : minutes;
    const double other = depthAlong ? minutes : depth;
    SetX(1, along);
    // The other position value goes to the first series of group 2 when that group has series,
    // otherwise to the last series of group 1.
    if (Group(2)) {
        SetX(2, along);
        SetY(2, 1, other);
    } else if (ChartGroup* first = Group(1)) {
        SetY(1, first->NumSeries(), other);
    }
}

// "Loading cast.raw", naming the file the window is loading.
QString FileLoadSession::LoadingText() const
{
    const LogFileSet& files = m_window.Record.Files;
    const QString& path = files.LoadedRawFile.isEmpty() ? files.LoadedDatFile : files.LoadedRawFile;
    return QStringLiteral("Loading ") + QFileInfo(path).fileName();
}

bool FileLoadSession::NextPoint(qint64 readPosition, qint64 fileSize)
{
    // The first progress step comes at point 2100, the first multiple of 300 above 2000, and the
    // next at 2400.
    if (m_point % ProgressEvery == 0 && m_point > ProgressFrom) {
        if (!m_progressShown) {
            ShowProgress(QStringLiteral("Loading Data"), LoadingText(),
                         int(std::min<qint64>(fileSize, INT_MAX)), m_stop);
            m_progressShown = true;
        }
        // The position is rounded down to a multiple of 128, so 1000 is shown as 896.
        SetProgress(int(std::min<qint64>(readPosition / ProgressUnit * ProgressUnit, INT_MAX)));
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        ShowNextPoints(m_point);
        EnableGraphCommands();
    }
    ++m_point;
    // The events let through above may have cancelled m_stop or destroyed the chart, so both are
    // tested after them.
    return !m_stop.IsCancelled() && m_chart;
}

void FileLoadSession::ShowNextPoints(int upTo)
{
    for (int number : {1, 2}) {
        if (ChartGroup* group = Group(number)) {
            // The chart group takes the number of points to add, not the last one: with 2100
            // shown, going to 2400 adds 300.
            if (upTo > group->LastPoint(1))
                group->ShowNextPoints(1, upTo - group->LastPoint(1));
        }
    }
}

void FileLoadSession::Finish()
{
    if (!m_begun)
        return;
    // m_point is not yet written here, whether NextPoint moved on to it or MakeRoom refused it, so
    // the last point to show is the one before.
    ShowNextPoints(m_point - 1);
    if (m_progressShown) {
        HideProgress();
        m_progressShown = false;
    }
    m_busyPointer.reset();
    if (m_chart)
        m_chart->SetIsBatched(m_wasBatched);
    m_begun = false;
}

void FileLoadSession::EnableGraphCommands() const
{
    PlotControls(m_window).EnableGraphCommands(true);
}

void FileLoadSession::ShowStartTime(double dayNumber) const
{
    const QDateTime start = DayNumberToDateTime(dayNumber);
    const QLocale locale;
    PlotControls(m_window).SetStartTime(locale.toString(start.date(), QLocale::ShortFormat) + u' ' +
                                        locale.toString(start.time(), QLocale::ShortFormat));
}

double FileLoadSession::DepthInWindowUnit(double metres) const
{
    return m_plot.DepthInMeters ? metres : metres * FeetPerMetre;
}

bool FileLoadSession::VisibilityView() const
{
    return m_plot.TuroView && m_plot.TuroViewAvailable;
}

bool FileLoadSession::NoSigma() const
{
    return m_plot.NoSigma;
}
