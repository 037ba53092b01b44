#pragma once
// A window slot with a chart laid out as the chart set-up would (series per
// group, emptied to 1000 points), plot controls that record what a loader
// shows, and data files written on the fly.

#include "LogFilesFixture.h"
#include "chart/MaxGraphPoints.h"
#include "chart/PlotWindowControls.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <map>

class FileLoadFixture : public LogFilesFixture {
protected:
    // The legend names, the start-time panel and the graph commands as the
    // loaders drive them.
    class LoaderControls : public PlotWindowControls {
    public:
        explicit LoaderControls(FileLoadFixture& fixture) : m_fixture(fixture) {}
        QString ChannelText(int row) const override { return m_fixture.channelNames[row]; }
        void SetChannelText(int row, const QString& text) override { m_fixture.channelNames[row] = text; }
        void SetStartTime(const QString& text) override { m_fixture.startTimes << text; }
        void EnableGraphCommands(bool enabled) override { m_fixture.graphEnabled = enabled; }

    private:
        FileLoadFixture& m_fixture;
    };

    void SetUp() override
    {
        LogFilesFixture::SetUp();
        m_maxPoints = MaxGraphPoints;
        Window(Slot).ResetPlot();
        Plot().Chart = &chart;
        Plot().VsDepth = false; // against elapsed time, so X shows the minutes
        Plot().VsTime = true;
        Window(Slot).SetPlotControls(&m_controls);
    }

    void TearDown() override
    {
        MaxGraphPoints = m_maxPoints;
        Window(Slot).SetPlotControls(nullptr);
        Window(Slot).ResetPlot();
        LogFilesFixture::TearDown();
    }

    static PlotState& Plot() { return Window(Slot).Plot; }

    // The chart of a model: series per group, capacity 1000, nothing shown.
    void LayOut(int group1Series, int group2Series)
    {
        chart.Group(1).SetNumSeries(group1Series);
        chart.Group(2).SetNumSeries(group2Series);
        for (int number : {1, 2}) {
            ChartGroup& group = chart.Group(number);
            for (int series = 1; series <= group.NumSeries(); ++series)
                group.SetNumPoints(series, 1000);
            group.SetLastPoint(1, 1);
        }
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    // A calibrated file of a model: a short header, then the lines, each
    // ended by CR LF.
    QString WriteDatFile(const QString& name, DeviceType type, const QStringList& dataLines)
    {
        QByteArray text = "[Header]\r\nFileType=dat\r\nDeviceType=" + DeviceTypeName(type).toLatin1() +
                          "\r\nSerial=SN-1\r\n[Data]\r\n";
        for (const QString& line : dataLines)
            text += line.toLatin1() + "\r\n";
        return WriteFile(name, text);
    }

    // The byte offset of a line (from 0) of a file's text.
    static qint64 LineOffset(const QString& path, int line)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = file.readAll();
        qint64 offset = 0;
        for (int i = 0; i < line; ++i)
            offset = text.indexOf('\n', offset) + 1;
        return offset;
    }

    double Y(int group, int series, int point) const { return chart.Group(group).Y(series, point); }
    double X(int group, int point) const { return chart.Group(group).X(1, point); }
    int Shown(int group = 1) const { return chart.Group(group).LastPoint(1); }

    ChartControl chart;
    mutable std::map<int, QString> channelNames;
    QStringList startTimes;
    bool graphEnabled = false;

private:
    LoaderControls m_controls{*this};
    int32_t m_maxPoints = DefaultMaxGraphPoints;
};

// A c-Corvo calibrated line of point i: one second apart, depth i / 100 m.
inline QString CCorvoDatLine(int i)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(42230.5 + i / 86400.0, 0, 'g', 15)
        .arg(i / 100.0)
        .arg(0.001 * (i % 7))
        .arg(0.002 * (i % 5))
        .arg(0.5 + i % 3);
}

inline QStringList CCorvoDatLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i)
        lines << CCorvoDatLine(i);
    return lines;
}
