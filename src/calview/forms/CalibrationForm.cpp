#include "calview/forms/CalibrationForm.h"

#include "calview/CalViewerCommands.h"
#include "calview/CalViewerLayout.h"
#include "calview/forms/CalCompareForm.h"
#include "calview/forms/ChannelSpinner.h"
#include "util/DateUtils.h"
#include "util/Guarded.h"
#include "util/UserServices.h"
#include "util/forms/FormPersistence.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const PositionSection = "CalibrationForm";

// A box whose text its field refuses: a pale red box, and the note in dark
// red.
const QColor RefusedBoxColor(0xFF, 0xC8, 0xC8);
const QColor RefusedTextColor(0xB0, 0, 0);

QString BoxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box))
        return lines->toPlainText();
    if (const auto* label = qobject_cast<const QLabel*>(box))
        return label->text();
    return QString();
}

// Only a text that differs is set, so that a box keeps its cursor and
// selection when it is refilled with what it holds.
void SetBoxText(QWidget* box, const QString& text)
{
    if (BoxText(box) == text)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->setCursorPosition(0);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(box)) {
        lines->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(box)) {
        label->setText(text);
    }
}

void SetReadOnly(QWidget* box, bool readOnly)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(readOnly);
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->setReadOnly(readOnly);
}

} // namespace

CalibrationForm::CalibrationForm(std::shared_ptr<CalibrationDataClass> srcCal, CalViewerCommands* commands,
                                 QWidget* owner)
    : QDialog(owner), m_model(std::move(srcCal)), m_commands(commands)
{
    setObjectName(QStringLiteral("CalibrationForm"));
    setWindowTitle(QStringLiteral("Calibration"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    m_tabs->addTab(BuildGeneralTab(), QStringLiteral("General"));
    m_tabs->addTab(BuildBackscatterTab(), QStringLiteral("Backscattering"));
    m_tabs->addTab(BuildDepthTab(), QStringLiteral("Depth"));
    m_tabs->addTab(BuildAttenuationTab(), QStringLiteral("Attenuation"));
    m_tabs->addTab(BuildFileTab(), QStringLiteral("File"));
    m_refusalNote = new QLabel(this);
    m_refusalNote->setObjectName(QStringLiteral("RefusalNote"));
    m_refusalNote->setTextFormat(Qt::PlainText);
    m_refusalNote->setWordWrap(true);
    // Whatever was typed, the note never widens the window.
    m_refusalNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette notePalette = m_refusalNote->palette();
    notePalette.setColor(QPalette::WindowText, RefusedTextColor);
    m_refusalNote->setPalette(notePalette);
    m_refusalNote->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_refusalNote);
    layout->addWidget(BuildButtons());

    // Never-editable boxes stay read-only whatever the lock says.
    for (const CalViewerBox& box : CalViewerBoxes()) {
        if (!box.editable)
            SetReadOnly(m_boxes.value(box.name), true);
    }

    connect(m_channelBox, &QLineEdit::textChanged, this,
            Guarded("choosing a channel", [this] { OnChannelBoxChanged(); }));
    connect(m_spinner, &ChannelSpinner::ValueChanged, this,
            Guarded("choosing a channel", [this](int value) { OnSpinnerChanged(value); }));
    auto* sigmas = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_S), this);
    sigmas->setContext(Qt::WindowShortcut);
    connect(sigmas, &QShortcut::activated, this,
            Guarded("updating the sigmas", [this] { OnUpdateSigmas(); }));

    Form_Load();
}

CalibrationForm::~CalibrationForm()
{
    if (!m_unloaded)
        m_model.Unload();
}

void CalibrationForm::Form_Load()
{
    m_unloaded = false;
    {
        const QSignalBlocker blocker(m_offsetOptions[DarkOffsets]);
        m_offsetOptions[DarkOffsets]->setChecked(true);
    }
    m_model.Initialise();
    ShowCalSource();
    PushBoxes();
    ApplyModelLayout();
    m_editCheck->setChecked(true);
    LockCalFields(true);
    ColorCalFields(false);
    m_tabs->setCurrentIndex(GeneralTab);
    m_channelBox->setText(QStringLiteral("0")); // the box turns this into "1"
    m_spinner->SetValue(m_model.CurrentChannel());
    ApplyChannelLayout();
}

void CalibrationForm::CopySrcCal()
{
    m_model.CopySrcCal();
}

void CalibrationForm::LoadDataIntoCalForm()
{
    m_model.LoadDataIntoCalForm();
    PushBoxes();
}

void CalibrationForm::ReloadFromSource()
{
    PullBoxes();
    m_model.Reload();
    PushBoxes();
}

QString CalibrationForm::RefusalNote() const
{
    return m_refused.isEmpty() ? QString() : m_refusalNote->text();
}

void CalibrationForm::SaveDataFromCalForm()
{
    PullBoxes();
    m_model.SaveDataFromCalForm();
}

void CalibrationForm::ChangeChannel(int toChannel)
{
    PullBoxes();
    m_model.ChangeChannel(toChannel);
    PushBoxes();
    ApplyChannelLayout();
}

CalConfirmedValues CalibrationForm::SaveChangesToSourceCal()
{
    PullBoxes();
    CalConfirmedValues confirmed = m_model.SaveChangesToSourceCal(NowDayNumber());
    PushBoxes();
    return confirmed;
}

void CalibrationForm::ConfirmChanges()
{
    const CalConfirmedValues confirmed = SaveChangesToSourceCal();
    if (!confirmed.IsEmpty())
        emit ValuesConfirmed(confirmed);
}

int32_t CalibrationForm::localChanged()
{
    PullBoxes();
    return m_model.localChanged();
}

CalConfirmedValues CalibrationForm::PendingValues()
{
    PullBoxes();
    return m_model.PendingValues();
}

void CalibrationForm::PullBoxes()
{
    for (auto box = m_boxes.cbegin(); box != m_boxes.cend(); ++box) {
        if (!qobject_cast<const QLabel*>(box.value()))
            m_model.boxes.insert(box.key(), BoxText(box.value()));
    }
}

void CalibrationForm::PushBoxes()
{
    for (auto box = m_boxes.cbegin(); box != m_boxes.cend(); ++box) {
        const auto text = m_model.boxes.constFind(box.key());
        if (text != m_model.boxes.cend())
            SetBoxText(box.value(), *text);
    }
}

void CalibrationForm::SetFixedCaption(const QString& caption)
{
    m_fixedCaption = caption;
    ShowCalSource();
}

void CalibrationForm::ShowCalSource()
{
    const QString caption = m_model.ShowCalSource().caption;
    setWindowTitle(m_fixedCaption.isEmpty() ? caption : m_fixedCaption);
    PushBoxes();
}

// What the model of the calibration decides: the tabs, the channel
// selector, the offset kinds, the Corvo family's attenuation boxes.
void CalibrationForm::ApplyModelLayout()
{
    const CalViewerLayout layout = CalViewerLayoutOf(m_model.WorkCal().DeviceType);
    ShowBox(QStringLiteral("KDepth_Coeff_Box_0"), layout.depthCoefficients);
    ShowBox(QStringLiteral("KDepth_Coeff_Box_1"), layout.depthCoefficients);
    ShowBox(QStringLiteral("KDepth_Thresh_Box"), layout.depthCoefficients);
    ShowBox(QStringLiteral("Chi_box_1"), layout.absorption);
    ShowBox(QStringLiteral("Chi_box_2"), layout.absorption);
    ShowBox(QStringLiteral("BetaPureBox"), layout.absorption);
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        m_tabs->setTabVisible(tab, layout.tabShown[tab]);
    m_tabs->setTabText(BackscatterTab, layout.backscatterCaption);
    m_spinner->SetRange(0, layout.channels - 1);
    // A holder whose controls are all hidden goes too, or its empty layout
    // would claim the room the others need.
    const std::initializer_list<QWidget*> selector = {m_spinner, m_channelBox, m_channelSelector,
                                                      m_channelLabel};
    for (QWidget* part : selector)
        part->setVisible(layout.channelSelector);
    bool anyOption = false;
    for (int k = 0; k < 3; ++k) {
        m_offsetOptions[k]->setVisible(layout.offsetOptions[k]);
        anyOption = anyOption || layout.offsetOptions[k];
    }
    m_offsetOptionsBox->setVisible(anyOption);
}

// A fluorescence channel has a scale factor in place of bb/beta, and no
// sigma or mu rho.
void CalibrationForm::ApplyChannelLayout()
{
    const DeviceType type = m_model.WorkCal().DeviceType;
    const bool fluorescence = IsFluorescenceChannel(type, m_model.CurrentChannel());
    m_beta2bbLabel->setText(fluorescence ? QStringLiteral("Fl Scale Factor") : QStringLiteral("bb/Beta"));
    for (const char* name : {"SigmaExpBox", "SigmaBox_0", "SigmaBox_1", "SigmaBox_2", "MuRhoBox"})
        ShowBox(QLatin1String(name), !fluorescence);
    ShowBox(QStringLiteral("RNomBox"), CalViewerLayoutOf(type).nominalReference);
    // A channel whose gains follow another's shows them, worked out from
    // that channel's, and says so: they are typed on that channel.
    const int followed = m_model.FollowedChannel();
    m_gainFollowNote->setText(followed >= 0 ? QStringLiteral("Gains follow channel %1").arg(followed + 1)
                                            : QString());
    m_gainFollowNote->setVisible(followed >= 0);
    const bool locked = m_editCheck->isChecked();
    LockCalFields(locked);
    ColorCalFields(!locked);
}

bool CalibrationForm::EditableHere(const CalViewerBox& box) const
{
    return box.editable && !(box.followsReceiver && m_model.FollowedChannel() >= 0);
}

void CalibrationForm::ShowBox(const QString& name, bool shown)
{
    if (QWidget* box = m_boxes.value(name))
        box->setVisible(shown);
    if (QLabel* caption = m_captions.value(name))
        caption->setVisible(shown);
}

// Locking also locks the never-editable boxes; unlocking never releases
// them, nor the gains of a channel that follows another's.
void CalibrationForm::LockCalFields(bool locked)
{
    for (const CalViewerBox& box : CalViewerBoxes()) {
        if (box.editable || locked)
            SetReadOnly(m_boxes.value(box.name), locked || !EditableHere(box));
    }
}

void CalibrationForm::ColorCalFields(bool editable)
{
    for (const CalViewerBox& box : CalViewerBoxes()) {
        if (box.editable || !editable)
            SetBoxBackground(m_boxes.value(box.name), editable && EditableHere(box));
    }
}

// An editable box has the background of a text box, a locked one the
// background of the window around it.
void CalibrationForm::SetBoxBackground(QWidget* box, bool editable)
{
    if (!box)
        return;
    QPalette palette = box->palette();
    const QPalette standard = QApplication::palette(box);
    QColor base = editable ? standard.color(QPalette::Base) : standard.color(QPalette::Window);
    if (m_refused.contains(box->objectName()))
        base = RefusedBoxColor;
    palette.setColor(QPalette::Base, base);
    box->setPalette(palette);
}

// A value its field cannot hold stays in its box as typed, marked, with the
// reason beside it; nothing that would store the boxes (OK, Save As..., a
// change of channel or offset kind) is offered until it is mended, so the
// value is never dropped or cut down behind the user's back.
void CalibrationForm::ShowRefusals()
{
    QHash<QString, QString> reasons;
    QString note;
    for (const CalViewerBox& known : CalViewerBoxes()) {
        const auto* box = qobject_cast<const QLineEdit*>(m_boxes.value(known.name));
        const QString reason =
            box ? CalBoxRefusalFor(known.name, m_model.WorkCal().DeviceType, box->text()) : QString();
        if (reason.isEmpty())
            continue;
        reasons.insert(known.name, reason);
        if (note.isEmpty()) {
            const QLabel* caption = m_captions.value(known.name);
            note = (caption ? caption->text() + QStringLiteral(": ") : QString()) + reason +
                   QStringLiteral(" Mend it to keep your changes.");
        }
    }
    const QSet<QString> before = m_refused;
    m_refused = QSet<QString>(reasons.keyBegin(), reasons.keyEnd());
    const bool locked = m_editCheck->isChecked();
    for (const CalViewerBox& known : CalViewerBoxes()) {
        QWidget* box = m_boxes.value(known.name);
        if (!box || (!before.contains(known.name) && !m_refused.contains(known.name)))
            continue;
        box->setToolTip(reasons.value(known.name));
        SetBoxBackground(box, EditableHere(known) && !locked);
    }
    m_refusalNote->setText(note);
    m_refusalNote->setVisible(!note.isEmpty());
    const bool storable = m_refused.isEmpty();
    for (QWidget* control :
         {static_cast<QWidget*>(m_okButton), static_cast<QWidget*>(m_saveButton),
          static_cast<QWidget*>(m_channelBox), static_cast<QWidget*>(m_spinner), m_offsetOptionsBox})
        control->setEnabled(storable);
}

void CalibrationForm::OnChannelBoxChanged()
{
    if (m_rewritingChannelBox)
        return;
    const ChannelBoxChoice choice = ChooseChannelFromBox(m_channelBox->text(), m_model.WorkCal().DeviceType);
    if (!choice.correctedText.isEmpty()) {
        m_rewritingChannelBox = true;
        m_channelBox->setText(choice.correctedText);
        m_rewritingChannelBox = false;
    }
    if (choice.channel != m_model.CurrentChannel()) {
        ChangeChannel(choice.channel);
        m_spinner->SetValue(choice.channel);
    }
}

void CalibrationForm::OnSpinnerChanged(int value)
{
    ChangeChannel(value);
    m_channelBox->setText(QString::number(m_model.CurrentChannel() + 1));
}

void CalibrationForm::OnOffsetOption(CalOffsetKind kind)
{
    PullBoxes();
    m_model.SelectOffsetKind(kind);
    PushBoxes();
}

void CalibrationForm::OnOk()
{
    ConfirmChanges();
    done(AnswerYes);
}

// The changes go into the main window's calibration before it is saved, and
// stay there when the user cancels the file dialog.
void CalibrationForm::OnSaveAs()
{
    ConfirmChanges();
    if (m_commands)
        m_commands->SaveCalibration();
    m_model.CopySrcCal();
    ShowCalSource();
}

// Whatever the user chose, the viewer starts over from its calibration:
// unconfirmed edits are dropped either way.
void CalibrationForm::OnSelect()
{
    if (m_commands)
        m_commands->SelectCalibration();
    Form_Load();
}

void CalibrationForm::OnCompare()
{
    CalCompareForm compare(this);
    compare.SetCal1(*m_model.srcCal());
    compare.Cal1Button()->hide();
    compare.exec();
}

void CalibrationForm::OnUpdateSigmas()
{
    m_model.UpdateSigmas();
    PushBoxes();
}

void CalibrationForm::reject()
{
    done(AnswerCancel);
}

void CalibrationForm::done(int result)
{
    Unload();
    QDialog::done(result);
}

void CalibrationForm::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_model.Unload();
    SaveWindowPosition(this, SavePositionByCaption ? windowTitle() : QLatin1String(PositionSection));
}

// A viewer shown again after it was closed starts over, as a new one would.
void CalibrationForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && m_unloaded)
        Form_Load();
    QDialog::showEvent(event);
}

// The up and down arrow keys step the channel box's number.
bool CalibrationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_channelBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            m_channelBox->setText(StepChannelBoxText(m_channelBox->text(), key == Qt::Key_Up ? 1 : -1));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
