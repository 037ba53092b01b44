/*
 * Builds the modal preferences dialog, fills it from the stored preferences and writes them back
 * when OK is pressed. The constructor makes all controls first and then calls ShowStoredValues,
 * which writes into them. OK leads to accept(), which gathers the controls into one
 * PreferenceValues and stores it; Cancel leads to reject() and stores nothing. A value shown here
 * therefore has to be both loaded in ShowStoredValues and collected in accept(), or OK would
 * replace it with a default.
 */
#include "app/forms/PreferencesForm.h"

#include "app/Preferences.h"
#include "optics/forms/DialogControls.h"
#include "util/forms/FormMetrics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

PreferencesForm::PreferencesForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QStringLiteral("Keldavine Preferences"));

    m_recallLastCal =
        new QCheckBox(QStringLiteral("Automatically recall last selected calibration file"), this);
    m_recallLastCal->setObjectName(QStringLiteral("RecallLastCalCheck"));
    m_nameFiles = new QCheckBox(QStringLiteral("Request user to name files when they are created"), this);
    m_nameFiles->setObjectName(QStringLiteral("FileNameOnDetect_Check"));
    m_nameFiles->setToolTip(QStringLiteral("Indicates whether file names will be requested when files are "
                                           "created, or when they are closed"));

    m_maxGraphPoints = NewTextBox(this, QStringLiteral("MaxGraphPointsBox"), 7);
    m_maxGraphPoints->setToolTip(
        QStringLiteral("Maximum number of points a graph can display. Higher values require more memory."));
    auto* pointsLabel = new QLabel(QStringLiteral("Maximum samples in a graph:"), this);
    pointsLabel->setBuddy(m_maxGraphPoints);
    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(pointsLabel);
    pointsRow->addWidget(m_maxGraphPoints);
    pointsRow->addStretch();
    auto* pointsNote = new QLabel(QStringLiteral("(Does not affect graphs that are open now)"), this);

    m_header = new QPlainTextEdit(this);
    m_header->setObjectName(QStringLiteral("Header_text"));
    m_header->setToolTip(
        QStringLiteral("Enter information, if desired, to be stored in the header of each file."));
    m_header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of putting a tab character into the header.
    m_header->setTabChangesFocus(true);
    m_header->setFixedHeight(TextLines(m_header, 4));
    // Connected before the stored text is loaded, which is why ShowStoredValues blocks the signal
    // while it fills the box.
    connect(m_header, &QPlainTextEdit::textChanged, this, &PreferencesForm::LimitHeaderLength);
    auto* headerLabel = new QLabel(QStringLiteral("Header to include in all data files:"), this);
    headerLabel->setBuddy(m_header);

    // Never shown: it keeps the visibility options as they were.
    m_turo = new QCheckBox(QStringLiteral("Enable Turo options"), this);
    m_turo->setObjectName(QStringLiteral("TUROCheck"));
    m_turo->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildConnectFrame());
    layout->addWidget(m_recallLastCal);
    layout->addWidget(m_nameFiles);
    layout->addSpacing(layout->spacing());
    layout->addLayout(pointsRow);
    layout->addWidget(pointsNote);
    layout->addSpacing(layout->spacing());
    layout->addWidget(headerLabel);
    layout->addWidget(m_header);
    layout->addWidget(BuildButtons());

    MakeFixedDialog(this);
    // OK and Cancel are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // Has to come after the frame and the boxes are built, since it writes to them through their
    // pointers.
    ShowStoredValues();
    CentreOnOwner(this, owner);
}

QWidget* PreferencesForm::BuildConnectFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Connect when program starts"), this);
    const QString captions[] = {QStringLiteral("Do not connect"),
                                QStringLiteral("Restore previous connection"),
                                QStringLiteral("Search for instruments")};
    auto* layout = new QVBoxLayout(frame);
    // The button's index is the stored value: "Search for instruments" is number 2 and is saved as
    // connectOnStartup 2. Changing the order of the captions would change the meaning of settings
    // already stored.
    for (int i = 0; i < 3; ++i) {
        m_connectOption[i] = new QRadioButton(captions[i], frame);
        m_connectOption[i]->setObjectName(QStringLiteral("ConnectOption_%1").arg(i));
        layout->addWidget(m_connectOption[i]);
    }
    return frame;
}

QWidget* PreferencesForm::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // accept() is virtual, so the connection through QDialog::accept still runs this class's
    // version, which stores the values.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

void PreferencesForm::ShowStoredValues()
{
    const PreferenceValues values = LoadPreferenceValues();
    // The stored number indexes the three buttons directly, so it must be 0, 1 or 2.
    m_connectOption[values.connectOnStartup]->setChecked(true);
    m_recallLastCal->setChecked(values.recallLastCal);
    m_nameFiles->setChecked(values.nameFilesOnOpen);
    m_maxGraphPoints->setText(values.maxGraphPointsText);
    {
        // Without the blocker, filling the box would run LimitHeaderLength and cut a long stored
        // text before the user has edited anything.
        const QSignalBlocker blocker(m_header);
        m_header->setPlainText(values.userHeader);
    }
    m_turo->setChecked(values.turoEnabled);
}

// The box holds at most so many characters, typed or pasted; a longer stored
// text is shown whole and cut at the next edit.
void PreferencesForm::LimitHeaderLength()
{
    const QString text = m_header->toPlainText();
    if (text.size() <= MaxUserHeaderLength)
        return;
    // setPlainText() below emits textChanged, which would call this method again from within
    // itself.
    const QSignalBlocker blocker(m_header);
    QTextCursor cursor = m_header->textCursor();
    // Replacing the text sends the cursor back to the start, so its place is noted first and held
    // within the shortened text. If the limit were 100, a cursor at 130 would go to 100 and one at
    // 40 would stay at 40.
    const int position = std::min(cursor.position(), MaxUserHeaderLength);
    m_header->setPlainText(text.left(MaxUserHeaderLength));
    // The cursor is fetched again after the text has been replaced, then moved and handed back,
    // because textCursor() returns a copy and moving that alone changes nothing on screen.
    cursor = m_header->textCursor();
    cursor.setPosition(position);
    m_header->setTextCursor(cursor);
}

void PreferencesForm::accept()
{
    PreferenceValues values;
    values.nameFilesOnOpen = m_nameFiles->isChecked();
    values.userHeader = m_header->toPlainText();
    values.recallLastCal = m_recallLastCal->isChecked();
    // Taken as typed: the text is not checked or turned into a number here.
    values.maxGraphPointsText = m_maxGraphPoints->text();
    // The radio buttons share one parent and so exclude each other, which leaves at most one
    // match. If none were checked, the default in PreferenceValues would stand.
    for (int i = 0; i < 3; ++i) {
        if (m_connectOption[i]->isChecked())
            values.connectOnStartup = i;
    }
    values.turoEnabled = m_turo->isChecked();
    // Stored before the base class closes the dialog, so the new values are in place when exec()
    // returns.
    StorePreferenceValues(values);
    QDialog::accept();
}

void ShowPreferences(QWidget* owner)
{
    // exec() returns only when the dialog is closed, so the dialog can live on the stack.
    PreferencesForm dialog(owner);
    dialog.exec();
}
