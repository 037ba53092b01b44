// What a window keeps of a Corvo's calibration: the image read out on
// connecting, and the image a send stored, become a calibration of the
// sensor's model (an x-Corvo's image names no model: the sensor does), whose
// copy in the temporary folder reads back with what the sensor holds. A
// second send of the same calibration then finds nothing in it that differs
// from the sensor's identification or configuration.

#include "support/instrument/ConnectionFixture.h"

#include "calibration/BinaryCalImage.h"
#include "calibration/CalFile.h"
#include "calibration/CalibrationDataClass.h"
#include "instrument/WindowContext.h"
#include "instrument/caltransfer/CalSend.h"
#include "instrument/connection/ConnectAttempt.h"
#include "support/DeviceTypePrinting.h"
#include "util/ConversionUtils.h"
#include "util/DateUtils.h"

#include <QFile>
#include <array>
#include <gtest/gtest.h>

namespace {

using Offsets = std::array<int16_t, 5>;

// Every value of the image that moves between the cases and the steps.
struct Values {
    Offsets offsets;
    double mu;
    float depthCal;
    double gain2;
};

struct Case {
    DeviceType model;
    QString label; // the sensor's identification, as a calibration label
    // The channels' names, as the model's calibration files have them.
    std::array<const char*, 3> names;
    Values held; // in the sensor's image before the send
    Values sent; // in the calibration sent
};

// A value as the image's decimal float keeps it.
double Stored(double value)
{
    return DecodeDecimalFloat16(EncodeDecimalFloat16(static_cast<float>(value)));
}

class CorvoKeptCalibration : public ConnectionFixture {
protected:
    // The sensor's own image: its serial number and the values of the case.
    QByteArray ImageOf(DeviceType model, const Values& values)
    {
        CalibrationDataClass cal;
        cal.DeviceType = model;
        cal.SerialNum = sensor->Serial();
        cal.Label = QStringLiteral("Sim");
        cal.CalTime = DayNumber1980 + 14000;
        cal.MaxDepth = 200;
        cal.Setlambda(0, 650);
        cal.SetbDeltaLambda(0, 20);
        cal.SetKLambda(0, 532);
        cal.SetKDeltaLambda(0, 10);
        cal.SetKPath(0, 0.25f);
        cal.SetMuRho(0, 0.98);
        cal.SetTrPure(0, 950000);
        cal.SetTrNought(0, 1000);
        Fill(cal, values);
        const QString path = dir.filePath(QStringLiteral("image.bin"));
        EXPECT_TRUE(SaveBinaryCalFile(cal, path).ok);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    static void Fill(CalibrationDataClass& cal, const Values& values)
    {
        const double gains[] = {1, values.gain2, 10.4, 33, 101};
        for (int g = 1; g <= 5; ++g) {
            cal.Setgain(0, g, gains[g - 1]);
            cal.SetDarkOffset(0, g, values.offsets[g - 1]);
        }
        cal.SetMu(0, 0, values.mu);
        cal.DepthCal = values.depthCal;
    }

    // The calibration holds the sensor's identity, the model of the case and
    // the values, as the image keeps them.
    void ExpectHolds(const CalibrationDataClass& cal, const Case& c, const Values& values)
    {
        EXPECT_EQ(cal.DeviceType, c.model);
        EXPECT_EQ(cal.SerialNum, sensor->Serial());
        EXPECT_EQ(cal.Label, c.label);
        for (int g = 1; g <= 5; ++g)
            EXPECT_EQ(cal.DarkOffset(0, g), values.offsets[g - 1]) << "gain " << g;
        EXPECT_FLOAT_EQ(cal.Mu(0), Stored(values.mu));
        EXPECT_FLOAT_EQ(cal.DepthCal, Stored(values.depthCal));
        EXPECT_FLOAT_EQ(cal.gain(0, 2), Stored(values.gain2));
        EXPECT_EQ(cal.lambda(0), 650);
        for (int chan = 0; chan < 3; ++chan)
            EXPECT_EQ(cal.name(chan), QLatin1String(c.names[chan])) << chan;
    }

    // The window calibrates with the case's values, and the program's last
    // calibration file, its copy, reads back as the same calibration.
    void ExpectWindowHolds(const Case& c, const Values& values)
    {
        ExpectHolds(Calibration(), c, values);
        EXPECT_TRUE(Record().CalLoaded);
        ASSERT_EQ(CalFile, Calibration().SavedFile());
        ASSERT_TRUE(CalFile.startsWith(dir.path())) << CalFile.toStdString();
        CalibrationDataClass copy;
        ASSERT_TRUE(copy.SetSourceFile(CalFile).ok) << CalFile.toStdString();
        ExpectHolds(copy, c, values);
        EXPECT_EQ(copy.Compare(Calibration(), -1), 0);
    }
};

TEST_F(CorvoKeptCalibration, EveryCorvoKeepsItsModelThroughAReadOutAndAStoredSend)
{
    UseTheFamilysReadOut();
    const Case cases[] = {
        {DeviceACorvo,
         "",
         {"bb(650)", "a(532)", "k(532)"},
         {{-3, 4, 120, -250, 900}, 0.00021, 0.0105f, 3.2},
         {{-1, 6, 125, -240, 910}, 0.000312, 0.0125f, 3.3}},
        {DeviceCCorvo,
         "",
         {"bb(650)", "c(532)", "k(532)"},
         {{5, -6, 130, 260, -800}, 0.00034, 0.021f, 2.9},
         {{9, -2, 140, 270, -790}, 0.000455, 0.0225f, 3.05}},
        // Its identification is as long as the image's label field.
        {DeviceXCorvo,
         "Simulated sensor",
         {"", "", ""},
         {{50, 52, 54, 56, 58}, 4e-05, 0.0015f, 10.1},
         {{61, 63, 65, 67, 69}, 4.7e-05, 0.0017f, 10.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DeviceTypeName(c.model).toStdString());
        Sensor(c.model);
        sensor->SetCalibrationImage(ImageOf(c.model, c.held));
        view.loadCalibration = true;
        const ConnectResult result = DoConnect(Window(Slot), view, false);
        ASSERT_EQ(result.outcome, ConnectOutcome::Connected) << result.messages.join('\n').toStdString();
        EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join('\n').toStdString();
        {
            SCOPED_TRACE("read out");
            ExpectWindowHolds(c, c.held);
        }

        CalibrationDataClass revised;
        revised.Copy(Calibration());
        revised.DeviceType = c.model; // sent whatever the read-out made of it
        Fill(revised, c.sent);
        const CalSendResult sent = SendImageToXCorvo(revised, Window(Slot), {});
        ASSERT_EQ(sent.outcome, CalSendOutcome::Stored) << sent.messages.join('\n').toStdString();
        EXPECT_TRUE(sent.messages.isEmpty()) << sent.messages.join('\n').toStdString();
        EXPECT_EQ(sensor->SavedImages(), 1);
        {
            SCOPED_TRACE("stored");
            ExpectWindowHolds(c, c.sent);
        }
        EXPECT_EQ(revised.Label, c.label);
        EXPECT_EQ(revised.Compare(Calibration(), CalPartIdentification | CalPartConfiguration), 0);
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_TRUE(user.questions().empty());

        ClosePort(Window(Slot));
        ResetWindow(Slot);
        CalFile.clear();
    }
}

} // namespace
