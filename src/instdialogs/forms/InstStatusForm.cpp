#include "instdialogs/forms/InstStatusForm.h"

#include "instdialogs/InstStatusTexts.h"
#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowSlots.h"
#include "util/Guarded.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct BoxRow {
    const char* name;
    const char* label;
};

constexpr BoxRow Boxes[] = {
    {"Status_Box", "Status"},        {"Device_Box", "Type"},          {"Serial_Box", "Serial Number"},
    {"MaxDepth_box", "Rated Depth"}, {"BAUD_Rate_Box", "Baud Rate"},  {"Com_Port_Box", "Com Port"},
    {"Firmware_Box", "Firmware"},    {"ShutterBox", "Shutter-ready"}, {"CalDateBox", "Calibration Date"},
};

QPointer<InstStatusForm> dialog;

void DiscardDialog()
{
    delete dialog.data();
}

// The text of the window's status box, as its main window shows it.
QString StatusBoxText(WindowContext& window)
{
    if (QObject* form = window.SlotInfo.Form.data()) {
        if (auto* box = form->findChild<QLineEdit*>(QStringLiteral("Status_Box")))
            return box->text();
    }
    return window.StatusControls.statusText;
}

} // namespace

InstStatusForm::InstStatusForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("InstStatusForm"));
    setWindowTitle(QStringLiteral("Instrument Status"));
    setModal(false);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const BoxRow& box : Boxes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(box.name));
        edit->setReadOnly(true); // plain text as the sensor sent it
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 24);
        auto* label = new QLabel(QString::fromLatin1(box.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::hide); // Escape hides it too (reject)
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (WindowContext* window : AllWindows()) {
        connect(window, &WindowContext::InstrumentStateChanged, this,
                Guarded("the instrument status dialog", [this, window] {
                    if (window == m_window)
                        Box("Status_Box")->setText(window->StatusControls.statusText);
                }));
        connect(window, &WindowContext::ConnectStatusShown, this,
                Guarded("the instrument status dialog", [this, window](const QString& text) {
                    if (window == m_window)
                        Box("Status_Box")->setText(text);
                }));
        connect(window, &WindowContext::SensorIdentified, this,
                Guarded("the instrument status dialog",
                        [this, window](const InstrumentIdentity& sensor) { ShowIdentity(*window, sensor); }));
    }
}

int InstStatusForm::WindowIndex() const
{
    return m_window ? m_window->Slot() : NoWindowSlot;
}

QLineEdit* InstStatusForm::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void InstStatusForm::ShowFor(WindowContext& window)
{
    m_window = &window;
    Fill();
    show();
    raise();
    activateWindow();
}

void InstStatusForm::Fill()
{
    if (m_window)
        SetTexts(StatusTextsOf(*m_window, StatusBoxText(*m_window)));
}

void InstStatusForm::SetTexts(const InstStatusTexts& texts)
{
    Box("Status_Box")->setText(texts.Status);
    Box("Device_Box")->setText(texts.Device);
    Box("Serial_Box")->setText(texts.Serial);
    Box("MaxDepth_box")->setText(texts.MaxDepth);
    Box("BAUD_Rate_Box")->setText(texts.BaudRate);
    Box("Com_Port_Box")->setText(texts.ComPort);
    Box("Firmware_Box")->setText(texts.Firmware);
    Box("ShutterBox")->setText(texts.Shutter);
    Box("CalDateBox")->setText(texts.CalDate);
}

void InstStatusForm::StatusChanged(WindowContext& window, const QString& status)
{
    if (&window == m_window)
        Box("Status_Box")->setText(status);
}

void InstStatusForm::ShowIdentity(WindowContext& window, const InstrumentIdentity& sensor)
{
    // A hidden dialog takes the window just connected; a shown one keeps its
    // window.
    if (isVisible() && &window != m_window)
        return;
    m_window = &window;
    // Port, rate and calibration are the new sensor's too (another sensor
    // may have taken the window over).
    Fill();
    Box("Device_Box")->setText(DeviceTypeName(sensor.DeviceType));
    Box("Serial_Box")->setText(sensor.Serial);
    Box("Status_Box")->setText(QStringLiteral("Detected"));
    Box("Firmware_Box")->setText(sensor.Firmware);
}

void InstStatusForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Every activation shows anew the window that dialogs act on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (WindowContext* current = CurrentWindow())
            m_window = current;
        Fill();
    }
}

InstStatusForm& InstrumentStatusDialog()
{
    if (!dialog) {
        dialog = new InstStatusForm;
        static const bool registered = [] {
            qAddPostRoutine(DiscardDialog);
            return true;
        }();
        Q_UNUSED(registered);
    }
    return *dialog;
}

InstStatusForm* InstrumentStatusDialogIfMade()
{
    return dialog.data();
}
