// The channel legend panel of the main window: its rows follow the window's
// legend model, the on/off boxes switch the channels' traces, the colour
// buttons open the colour chooser, and the panel opens and closes with the
// choice kept for the next window. Also "Apply Default Properties" of the
// Graph menu.

#include "app/forms/MainForm.h"

#include "chart/ChannelColors.h"
#include "chart/ChannelLegend.h"
#include "chart/GraphDefaults.h"
#include "chartcontrol/ChartControl.h"
#include "instrument/WindowContext.h"
#include "util/ElementName.h"
#include "util/SettingsStore.h"
#include "util/UserServices.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The chooser opens near the window's right edge, level with the panel.
constexpr int ChooserOffsetTwips = 4000;

} // namespace

void MainForm::WireLegendCommands()
{
    ChannelLegend* legend = m_window.Plot.Legend;
    connect(legend, &ChannelLegend::RowChanged, this, &MainForm::ShowLegendRow);
    for (int row = 0; row < LegendRowCount; ++row) {
        auto* box = qobject_cast<QAbstractButton*>(Control(ElementName("ChannelOnOff_Check", row)));
        connect(box, &QAbstractButton::clicked, this, [this, row](bool checked) {
            m_window.Plot.Legend->SetChecked(row, checked);
            ChannelOnOffCommand(m_window, row);
        });
        WireCommand(ElementName("Color_sel", row), [this, row] { ChooseChannelColor(row); });
        ShowLegendRow(row);
    }
    WireCommand(QStringLiteral("Close_Channel"), [this] {
        SaveSetting(AppSection, QStringLiteral("ChannelViewOpen"), QStringLiteral("0"));
        CloseChannelView();
    });
    WireCommand(QStringLiteral("Channel_Open"), [this] {
        SaveSetting(AppSection, QStringLiteral("ChannelViewOpen"), QStringLiteral("1"));
        OpenChannelView();
    });
    WireCommand(QStringLiteral("ApplyDefaults_menu"), [this] { ApplyGraphDefaults(m_window); });
}

void MainForm::ShowLegendRow(int row)
{
    const ChannelLegend* legend = m_window.Plot.Legend;
    const bool enabled = legend->IsRowEnabled(row);
    for (const char* name : {"ChannelOnOff_Check", "Color_sel", "Channel_Text", "DataBox"})
        Control(ElementName(name, row))->setVisible(enabled);
    if (row + 1 < LegendRowCount)
        Control(ElementName("Line1", row + 1))->setVisible(enabled);
    qobject_cast<QAbstractButton*>(Control(ElementName("ChannelOnOff_Check", row)))
        ->setChecked(legend->IsChecked(row));
    for (const auto& [name, text] : {std::pair{"Channel_Text", legend->ChannelText(row)},
                                     std::pair{"DataBox", legend->DataBoxText(row)}}) {
        auto* box = qobject_cast<QLineEdit*>(Control(ElementName(name, row)));
        if (box->text() != text) {
            box->setText(text);
            box->setCursorPosition(0); // a long name shows its start
        }
    }
    const QColor color = legend->ButtonColor(row);
    Control(ElementName("Color_sel", row))
        ->setStyleSheet(color.isValid()
                            ? QStringLiteral("QPushButton { background-color: %1; border: 1px solid "
                                             "palette(dark); }")
                                  .arg(color.name())
                            : QString());
}

void MainForm::ChooseChannelColor(int row)
{
    ColorRequest request;
    request.current = m_window.Plot.Legend->ButtonColor(row);
    request.automatic = m_window.Plot.AutoColor[std::size_t(row)];
    request.showCurrentButton = true;
    request.showAutoButton = true;
    const int offset = ChooserOffsetTwips * logicalDpiX() / 1440;
    request.topLeft = QPoint(x() + width() - offset, y() + m_channelFrame->mapTo(this, QPoint(0, 0)).y());
    QColor chosen;
    if (!SelectColor(request, chosen))
        return;
    ChartControl* chart = m_window.Plot.Chart;
    chart->SetIsBatched(true);
    SetChannelColor(m_window, row, chosen.isValid() ? ColorValue(chosen) : AutoColorMarker);
    chart->SetIsBatched(false);
}

void MainForm::OpenCloseChannelView()
{
    // Only the panel: the two buttons keep their state.
    m_channelFrame->setVisible(m_channelFrame->isHidden());
}
