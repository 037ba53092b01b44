/*
 * Shows a reminder text with four choices of interval and stores the date of the next reminder
 * when it closes. ShowCalReminderForm runs the dialog modally; each way of closing it leads
 * through done, which adds the interval from ChosenInterval to the time given at construction and
 * saves the result under the serial number.
 */
#include "instdialogs/forms/CalReminderForm.h"

#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The message wraps at about 45 average characters, four short lines.
constexpr double MessageChars = 45;

// The order must follow the values of ReminderInterval, and the number of captions the size of
// m_options, because ChosenInterval casts a button's index straight to the enum.
const char* const OptionCaptions[] = {"1 Day", "1 Week", "1 Month", "3 Months"};

} // namespace

CalReminderForm::CalReminderForm(const QString& serial, const QString& message, double now, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_serial(serial), m_now(now)
{
    setObjectName(QStringLiteral("CalReminderForm"));
    setWindowTitle(QStringLiteral("Calibration Due"));

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("MessageText"));
    // Plain text keeps Qt from reading characters such as "<" in the message as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFixedWidth(CharWidths(m_message, MessageChars));

    auto* frame = new QGroupBox(QStringLiteral("Next Reminder"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* options = new QVBoxLayout(frame);
    for (size_t i = 0; i < m_options.size(); ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(OptionCaptions[i]), frame);
        m_options[i]->setObjectName(QStringLiteral("ReminderOption_%1").arg(i));
        options->addWidget(m_options[i]);
    }
    m_options[0]->setChecked(true);

    m_close = new QPushButton(QStringLiteral("OK"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The index of the checked button is the enum value: with "1 Week" checked, i is 1 and
// ReminderInterval(1) is returned.
ReminderInterval CalReminderForm::ChosenInterval() const
{
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            return static_cast<ReminderInterval>(i);
    }
    return ReminderInterval::OneDay;
}

void CalReminderForm::done(int result)
{
    // OK, Esc and the close box all end here: the next date is stored once.
    if (!m_stored) {
        // Set before saving, so that a further call of done closes the dialog without storing a
        // second date.
        m_stored = true;
        SaveRemindDate(m_serial, NextRemindDate(m_now, ChosenInterval()));
    }
    QDialog::done(result);
}

void ShowCalReminderForm(const QString& serial, const QString& message, double now)
{
    CalReminderForm form(serial, message, now, QApplication::activeWindow());
    form.exec();
}
