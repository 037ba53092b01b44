#pragma once
// A main window connected through the in-memory link to a simulated sensor
// that answers in the same thread, with the steady clock stepped by hand: a
// timer stands in for the window's tick (input, replies, the text waiting
// for the sensor), hands the samples of the decoded data lines to the
// calibration session as the tick does, and moves the clock on by
// TickStepMs each time, so a
// procedure's pauses of seconds take milliseconds.

#include "calibration/CalibrationDataClass.h"
#include "calprocedures/dialog/CalDialogModel.h"
#include "calprocedures/dialog/CalSession.h"
#include "chart/ChartSetup.h"
#include "chart/PlotDataTypes.h"
#include "chartcontrol/ChartControl.h"
#include "filecommands/LogFiles.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/LostConnection.h"
#include "mainwindows/WindowTitles.h"
#include "processing/LineDecoder.h"
#include "support/FakeSerialLink.h"
#include "support/FakeUserServices.h"
#include "support/ManualSteadyClock.h"
#include "support/SimulatedSensorConversation.h"
#include "support/TestEnvironment.h"
#include "support/instrument/SensorWindows.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class ProcedureFixture : public ::testing::Test {
protected:
    static constexpr int Slot = 2;
    static constexpr int TickStepMs = 100;

    void TearDown() override
    {
        tick.stop();
        session.reset();
        dialogModel.reset();
        Window(Slot).Link().SetPortOpen(false);
        ResetWindow(Slot);
        ClearAllSettings();
    }

    // A window of the model whose calibration is the sensor's own, with the
    // dialog's model and session.
    void Connect(DeviceType model)
    {
        ConnectWindow(model);
        dialogModel = std::make_unique<CalDialogModel>(Window(Slot));
        dialogModel->Run().CheckIntervalMs = 1;
        session = std::make_unique<CalSession>(*dialogModel);
    }

    // The window alone: its tick hands the decoded lines on as the window's
    // line path does (LineDecoded), to whichever dialog listens.
    void ConnectWindow(DeviceType model)
    {
        ASSERT_TRUE(dir.isValid());
        SaveSetting("App", "TempPath", dir.path() + "/");
        ResetWindow(Slot);
        sensor = std::make_unique<SensorConversation>(model);
        sensor->SetSampling(false);
        // As the calibration dialog sets a Corvo up: decimal records, whose
        // unit reference the gain ratios divide by.
        if (IsCorvo(model))
            sensor->Answer(QStringLiteral("dataformat,d"));
        WindowContext& window = Window(Slot);
        window.Link().SetCommPort(1);
        window.Link().SetPortOpen(true);
        MarkConnected(Slot, model);
        if (!serial.isEmpty()) {
            window.Record.CommPort = 1;
            window.Record.Instrument.Serial = serial;
            window.OnPort.SensorBecameOwn(window.Record.Instrument);
        }
        window.Plot.Chart = &chart;
        SetUpChartForInstrument(Window(Slot));
        EnsureCalibration(window.Record).Copy(sensor->Calibration().Calibration());
        AsFake(window.Link()).OnOutput([this](const QByteArray& bytes) { Answer(bytes); });
        QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
        tick.start(1);
    }

    SimulatedTarget& Target() { return sensor->Target(); }

    // Mu curves as a stepping run records them in a raw mu file: the
    // distance in metres, then the sensor's line, for steps + 1 distances
    // from startCm in steps of stepCm. The sensor's gain stays as it is.
    QString WriteMuCurves(const QString& name, double startCm, double stepCm, int steps)
    {
        QStringList lines;
        for (int step = 0; step <= steps; ++step) {
            const double cm = startCm + step * stepCm;
            Target().SetDistance(cm);
            lines << QString::number(cm / 100, 'g', 7) + u',' +
                         QString::fromLatin1(sensor->Answer(QStringLiteral("C"))).trimmed();
        }
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return path;
    }
    // The command lines the sensor received, in order.
    const QStringList& Commands() const { return commands; }

    // What a run's end left of the raw log it opened, once the user answered
    // the question about it (Save, Discard or Close Later).
    struct RunLogLeft {
        bool saved;    // <savedAs>.raw holds the log as it was at the question
        bool tempKept; // the log's temporary file is still on disk
        bool open;     // the window still logs into it, its data unsaved
        QString title; // the main window's title
    };
    void ExpectRunLogLeft(const QString& savedAs, const QByteArray& atQuestion, const RunLogLeft& left)
    {
        WindowContext& window = Window(Slot);
        EXPECT_EQ(ReadBytes(savedAs + ".raw"), left.saved ? atQuestion : "<missing>");
        EXPECT_EQ(ReadBytes(savedAs + ".dat"), "<missing>");
        EXPECT_EQ(QFile::exists(RawTempFileName(Slot)), left.tempKept);
        EXPECT_EQ(window.Record.Files.RawFileNum != 0, left.open);
        EXPECT_EQ(window.Record.UnsavedData, left.open);
        EXPECT_EQ(MainWindowTitleText(window), left.title); // as a window with a form shows it
    }
    // The sensor's cable goes; the window's tick takes the loss and tells it.
    void LoseTheSensor()
    {
        AsFake(Window(Slot).Link()).Vanish();
        afterTick = [] { ShowResultMessageLater(TakeLostConnection(Window(Slot)).loss); };
    }
    // What the window tells of that loss, naming the sensor.
    static QString LossTold(const QString& sensorName)
    {
        return "The window \"untitled 3\" lost its connection to the " + sensorName +
               " on Com 1 (/dev/fake1): the device is gone (a cable or adapter may have come loose).  The "
               "data received until then is in the log.  Connect again once the sensor is back.";
    }
    // Ready for the next case of a table of runs.
    void EndRunCase()
    {
        user.OnQuestion({});
        CloseDataFiles(Window(Slot), true);
        TearDown();
        tick.disconnect();
        links.SetPortPresent(1, true);
    }

    ScopedFakeSerialLinks links;
    FakeUserServices user;
    ManualSteadyClock clock;
    QTemporaryDir dir;
    ChartControl chart;
    // The serial number of the sensor the window connects to (none: only the model).
    QString serial;
    std::unique_ptr<SensorConversation> sensor;
    std::unique_ptr<CalDialogModel> dialogModel;
    std::unique_ptr<CalSession> session;
    QTimer tick;
    QStringList commands;
    // Runs after every tick (a scripted operator, a misbehaving sensor).
    std::function<void()> afterTick;
    // The tick plots the data lines into the window's chart while the window
    // plots against the distance.
    bool plotLive = false;
    // While set the sensor answers nothing.
    bool silent = false;
    // The next sample answers keep their shape but lose their numbers.
    int garbledAnswers = 0;

private:
    bool m_plotting = false;

    // As the window's tick plots while its X data type is the distance: each
    // line at the window's CalRange, every channel's normalized ratio as its
    // series (channel c is series c + 1), a new plot when the window turned
    // to the distance.
    void PlotAtDistance(WindowContext& window, const RawSample& sample)
    {
        if (window.Plot.XDataType != PlotDistance) {
            m_plotting = false;
            return;
        }
        ChartGroup& group = chart.Group(1);
        if (!m_plotting)
            group.SetLastPoint(1, 0);
        m_plotting = true;
        const int point = group.LastPoint(1) + 1;
        if (point > group.NumPoints(1))
            group.SetNumPoints(1, point + 1000);
        group.SetX(1, point, window.Plot.CalRange);
        for (int c = 0; c < NumPrimaryChannels(window.Record.Instrument.DeviceType); ++c)
            group.SetY(c + 1, point, sample.Ratio[size_t(c)]);
        group.SetLastPoint(1, point);
    }

    void Answer(const QByteArray& bytes)
    {
        pending += QString::fromLatin1(bytes);
        qsizetype end;
        while ((end = pending.indexOf(u'\r')) >= 0) {
            const QString line = pending.left(end);
            pending.remove(0, end + 1);
            commands << line;
            if (silent)
                continue;
            QByteArray answer = sensor->Answer(line);
            if (!answer.isEmpty() && garbledAnswers > 0 && (line == u"C" || line.isEmpty())) {
                --garbledAnswers;
                // Still a data line by its shape, but no field reads as a number.
                for (char& c : answer) {
                    if (c >= '0' && c <= '9')
                        c = 'z';
                }
            }
            if (!answer.isEmpty())
                AsFake(Window(Slot).Link()).Receive(answer);
        }
    }

    void Tick()
    {
        TestTick(Slot);
        WindowContext& window = Window(Slot);
        while (window.Queue.size() > 0) {
            // As the window's line path: a line is decoded once, and one
            // that does not decode reaches nobody.
            RawSample sample{};
            LineType type{};
            if (!DecodeDataLine(window.Queue.GetNext().Text, window.Record.Instrument.DeviceType, sample,
                                type))
                continue;
            if (plotLive)
                PlotAtDistance(window, sample);
            if (session)
                session->OfferSample(sample);
            else
                emit window.LineDecoded(type, sample);
        }
        clock.Advance(TickStepMs);
        if (afterTick) {
            const std::function<void()> act = afterTick; // it may replace itself
            act();
        }
    }

    QString pending;
};
