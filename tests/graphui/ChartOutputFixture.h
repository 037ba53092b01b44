#pragma once
// A Lumivane-6 window's chart on screen, with a cast of points in its six
// channels, a scripted user and a folder of the test's own.

#include "GraphWindowFixture.h"
#include "chart/ChannelColors.h"
#include "chartcontrol/forms/ChartView.h"
#include "support/FakeUserServices.h"
#include "util/RememberedFolders.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>

class ChartOutputFixture : public GraphWindowFixture {
protected:
    void SetUp() override
    {
        GraphWindowFixture::SetUp();
        // The channels take their names from the calibration, their colours
        // from their wavelengths.
        InstrumentRecord& record = MainWindow().Record;
        ASSERT_TRUE(EnsureCalibration(record).SetSourceFile(KELDAVINE_TEST_DATA "/cal/lumivane6.cal").ok);
        record.CalLoaded = true;
        SetUpFor(DeviceLumivane6);
        for (int row = 0; row < LegendChannelCount; ++row)
            SetChannelColor(Window(Slot), row, AutoColorMarker);
        FillCast(200);
        chart->SetLegendShown(false);
        m_savePath = SavePath;
        SavePath = folder.path() + u'/';
        view = std::make_unique<ChartView>(*chart);
        view->resize(640, 420);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->SyncNow();
    }
    void TearDown() override
    {
        view.reset();
        SavePath = m_savePath;
        GraphWindowFixture::TearDown();
    }

    // Points down a cast: depth as X, each channel a curve of its own.
    void FillCast(int points)
    {
        ChartGroup& group = chart->Group(1);
        group.SetNumPoints(1, points);
        for (int p = 1; p <= points; ++p) {
            group.SetX(1, p, p * 0.25);
            for (int s = 1; s <= 6; ++s)
                group.SetY(s, p, 0.002 * s + 0.001 * std::sin(p / (5.0 + s)));
        }
        group.SetLastPoint(1, points);
        for (ChartAxisId id : {ChartAxisId::X, ChartAxisId::Y}) {
            chart->Axis(id).Min().SetAutomatic(true);
            chart->Axis(id).Max().SetAutomatic(true);
        }
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    FakeUserServices user;
    std::unique_ptr<ChartView> view;

private:
    QString m_savePath;
};
