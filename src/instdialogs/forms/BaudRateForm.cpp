/*
 * Lets the user pick one of the rates in BaudRateChoices and hands it to ChangeBaudRate. The
 * constructor makes one radio button per rate, index for index, which is how SelectedRate turns
 * the checked button back into a number. ChangeRate runs on OK: it first checks through m_sensor
 * that the sensor is still there to be changed, then makes the change, shows the texts that came
 * back and closes the dialog.
 */
#include "instdialogs/forms/BaudRateForm.h"

#include "instrument/WindowContext.h"
#include "instrument/connection/BaudChange.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

BaudRateForm::BaudRateForm(WindowContext& window, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_window(window), m_sensor(window)
{
    setObjectName(QStringLiteral("BaudRateForm"));
    setWindowTitle(QStringLiteral("Change Baud Rate"));
    const InstrumentRecord& record = m_window.Record;
    const DeviceType deviceType = record.Instrument.DeviceType;

    auto* frame = new QGroupBox(QStringLiteral("Baud Rate"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(frame);
    // Rates that are not offered get a button too, only hidden, so that m_options[i] keeps
    // standing for BaudRateChoices[i].
    for (size_t i = 0; i < m_options.size(); ++i) {
        const int32_t rate = BaudRateChoices[i];
        m_options[i] = new QRadioButton(QString::number(rate), frame);
        m_options[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        m_options[i]->setChecked(rate == record.BaudRate);
        m_options[i]->setVisible(OffersBaudRate(rate, deviceType, record.BaudRate));
        options->addWidget(m_options[i]);
    }

    m_permanent = new QCheckBox(QStringLiteral("Make rate permanent"), this);
    m_permanent->setObjectName(QStringLiteral("PermanentCheck"));
    m_permanent->setChecked(false);
    m_permanent->setVisible(OffersPermanentBaudRate(deviceType));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &BaudRateForm::ChangeRate);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Cancel_Button"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(m_permanent);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for its caption in the title bar, whatever the font: the
    // rates alone are narrower.
    const QMargins margins = layout->contentsMargins();
    // The strut lies inside the layout's margins, so they are taken off: with a caption of 200
    // pixels and margins of 9 on each side it is 182 wide.
    layout->addStrut(CaptionWidth(this) - margins.left() - margins.right());
}

int BaudRateForm::Slot() const
{
    return m_window.Slot();
}

int32_t BaudRateForm::SelectedRate() const
{
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            return BaudRateChoices[i];
    }
    return 0;
}

void BaudRateForm::ChangeRate()
{
    if (m_sensor.Gone()) {
        ShowErrorMessage(m_sensor.AbsenceText() + QStringLiteral("  Nothing was sent."));
        return;
    }
    // The change waits for the sensor with the windows running: the dialog
    // takes no second click meanwhile.
    setEnabled(false);
    // The tick counts only where the box was offered. isHidden() tells whether the box itself was
    // hidden, while isVisible() would also depend on the dialog being on screen.
    const BaudChangeResult changed =
        ChangeBaudRate(m_window, SelectedRate(), m_permanent->isChecked() && !m_permanent->isHidden());
    setEnabled(true);
    if (!changed.confirmation.isEmpty())
        AskYesNoCancel(changed.confirmation, QStringLiteral("OK"), QString(), QString(), AnswerYes, true,
                       this);
    for (const QString& message : changed.messages)
        ShowErrorMessage(message);
    // The dialog closes whether or not messages came back, so another try means opening it again.
    accept();
}
