// The calibration viewer's controls: the five tabs with their boxes in the
// order the user reads them, and the row of buttons below.

#include "calview/forms/CalibrationForm.h"

#include "calibration/GainSettings.h"
#include "calview/forms/ChannelSpinner.h"
#include "calview/forms/LockToggle.h"
#include "util/ElementName.h"
#include "util/forms/FormMetrics.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

QLabel* NewCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format of its text by default; plain text makes anything that looks like
    // markup show as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A label-like box for outside text: it shows the start of a long path and
// lets the user scroll or copy it.
QLineEdit* NewSourceBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFrame(false);
    // The Tab key passes over this box, but a click still gives it the focus that selecting and
    // copying need.
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = box->palette();
    // A line edit paints its background in the Base colour; giving it the window's colour makes it
    // blend into the tab like a label.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
    return box;
}

QPushButton* NewButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter typed in one of
    // the boxes could press one of them.
    button->setAutoDefault(false);
    return button;
}

// A column of captioned boxes that keeps to the top of its tab. The rows keep
// an even spacing of their own: the style would space them apart when the
// first row is hidden.
QGridLayout* NewColumn(QHBoxLayout* columns, const QWidget* tab)
{
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(TextLines(tab, 0.35));
    auto* column = new QVBoxLayout;
    column->addLayout(grid);
    column->addStretch();
    columns->addLayout(column);
    return grid;
}

} // namespace

// Asks CalViewerBoxNamed for the caption and the kind of value, then enters the new box and its
// caption under the same name in m_boxes and m_captions. A name that is not known gives an empty
// caption and a text box, which does not trigger ShowRefusals. Names must be unique, since a
// second insert would replace the first box in the map.
QLineEdit* CalibrationForm::AddBox(QGridLayout* grid, int row, const QString& name, QWidget* parent)
{
    const CalViewerBox* known = CalViewerBoxNamed(name);
    const QString caption = known ? known->caption : QString();
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    const bool text = !known || known->form == CalBoxForm::Text;
    // A number the field cannot hold is taken as typed and refused where the
    // user sees it (ShowRefusals), never cut to fit.
    if (!text)
        connect(box, &QLineEdit::textChanged, this, [this] { ShowRefusals(); });
    // Six significant digits with sign, point and exponent; names and serial
    // numbers somewhat more.
    box->setMinimumWidth(CharWidths(box, text ? 18 : 13));
    QLabel* label = NewCaption(caption, parent);
    label->setBuddy(box);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    m_boxes.insert(name, box);
    m_captions.insert(name, label);
    return box;
}

// Fills one grid from the top with a running row number: File, Path and Calibration Time take rows
// 0 to 2, the four boxes from AddBox rows 3 to 6, Maximum Depth row 7 and the comment row 8. The
// page is made a child of m_tabs, which must exist by then; putting it in as a tab is left to the
// caller.
QWidget* CalibrationForm::BuildGeneralTab()
{
    auto* tab = new QWidget(m_tabs);
    auto* grid = new QGridLayout(tab);
    int row = 0;
    // Adds a value that is shown but not typed into. The widget's object name is its key in
    // m_boxes, so it must be set before the call; two unnamed widgets would share one empty key.
    // m_captions gets no entry for these.
    auto addShown = [&](const QString& caption, QWidget* shown) {
        grid->addWidget(NewCaption(caption, tab), row, 0);
        grid->addWidget(shown, row++, 1);
        m_boxes.insert(shown->objectName(), shown);
    };
    addShown(QStringLiteral("File"), NewSourceBox(QStringLiteral("FileBox"), tab));
    addShown(QStringLiteral("Path"), NewSourceBox(QStringLiteral("PathBox"), tab));
    auto* calTime = NewCaption(QString(), tab);
    calTime->setObjectName(QStringLiteral("CalTimeBox"));
    addShown(QStringLiteral("Calibration Time"), calTime);
    for (const char* name : {"ModelBox", "LabelBox", "SerialBox", "ConfigBox"})
        AddBox(grid, row++, QLatin1String(name), tab);
    auto* maxDepth = NewCaption(QString(), tab);
    maxDepth->setObjectName(QStringLiteral("MaxDepthBox"));
    QFont bold = maxDepth->font();
    bold.setBold(true);
    maxDepth->setFont(bold);
    addShown(QStringLiteral("Maximum Depth"), maxDepth);

    auto* commentCaption = new QVBoxLayout;
    commentCaption->addWidget(NewCaption(CalViewerBoxNamed(QStringLiteral("CommentBox"))->caption, tab));
    commentCaption->addWidget(NewCaption(QStringLiteral("(stored only in files)"), tab));
    commentCaption->addStretch();
    auto* comment = new QPlainTextEdit(tab);
    comment->setObjectName(QStringLiteral("CommentBox"));
    // Otherwise Tab would type a tab character into the comment and keep the focus there.
    comment->setTabChangesFocus(true);
    comment->setMinimumHeight(TextLines(comment, 4));
    grid->addLayout(commentCaption, row, 0);
    grid->addWidget(comment, row, 1);
    // The comment is the last row and the only one with stretch, so it takes the height gained
    // when the window grows.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    m_boxes.insert(comment->objectName(), comment);
    return tab;
}

// Puts the channel box and the arrows side by side without a gap, so that they read as one
// control. The box is kept in m_channelBox and not entered in m_boxes: it chooses a channel and
// holds no calibration value. The spinner's signal is not connected here.
QWidget* CalibrationForm::BuildChannelSelector(QWidget* parent)
{
    auto* selector = new QWidget(parent);
    m_channelBox = new QLineEdit(selector);
    m_channelBox->setObjectName(QStringLiteral("Channel_Num"));
    m_channelBox->setMaximumWidth(CharWidths(m_channelBox, 6));
    m_channelBox->setToolTip(QStringLiteral("Select the channel to calibrate"));
    m_channelBox->installEventFilter(this);
    m_spinner = new ChannelSpinner(selector);
    m_spinner->setObjectName(QStringLiteral("UpDown1"));
    m_spinner->setFixedHeight(m_channelBox->sizeHint().height());
    auto* layout = new QHBoxLayout(selector);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_channelBox);
    layout->addWidget(m_spinner);
    layout->addStretch();
    m_channelSelector = selector;
    return selector;
}

// The three buttons exclude each other because they share the parent options. The loop index
// doubles as the CalOffsetKind, so the captions must stay in the order of that enum. None is
// checked here.
QWidget* CalibrationForm::BuildOffsetOptions(QWidget* parent)
{
    auto* options = new QWidget(parent);
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* captions[] = {"Dark Offsets", "Nominal Offsets", "Fl Offsets"};
    for (int k = 0; k < 3; ++k) {
        auto* option = new QRadioButton(QLatin1String(captions[k]), options);
        option->setObjectName(ElementName("OffsetOption", k));
        m_offsetOptions[k] = option;
        layout->addWidget(option);
        connect(option, &QRadioButton::toggled, this, [this, k](bool checked) {
            // A change toggles two buttons, the one released and the one pressed. Going from "Dark
            // Offsets" to "Nominal Offsets", only the second, k = 1, passes this test, so
            // OnOffsetOption runs once. Checking a button from code runs it too.
            if (checked)
                OnOffsetOption(static_cast<CalOffsetKind>(k));
        });
    }
    m_offsetOptionsBox = options;
    return options;
}

// Three columns, read top to bottom and left to right: the channel and its
// gains; its coefficients; its offsets.
QWidget* CalibrationForm::BuildBackscatterTab()
{
    auto* tab = new QWidget(m_tabs);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(CharWidths(tab, 3));

    QGridLayout* first = NewColumn(columns, tab);
    m_channelLabel = NewCaption(QStringLiteral("Channel"), tab);
    first->addWidget(m_channelLabel, 0, 0);
    first->addWidget(BuildChannelSelector(tab), 0, 1);
    AddBox(first, 1, QStringLiteral("ChanNameBox"), tab)
        ->setToolTip(QStringLiteral("Select the channel to calibrate"));
    AddBox(first, 2, QStringLiteral("bLambdaBox"), tab);
    // The gains take rows 3 to 2 + GainCount and the note the row after them, so a change of
    // GainCount moves the note along.
    for (int i = 0; i < GainCount; ++i)
        AddBox(first, 3 + i, ElementName("GainBox", i), tab);
    m_gainFollowNote = NewCaption(QString(), tab);
    m_gainFollowNote->setObjectName(QStringLiteral("GainFollowNote"));
    m_gainFollowNote->hide();
    first->addWidget(m_gainFollowNote, 3 + GainCount, 1);

    QGridLayout* second = NewColumn(columns, tab);
    AddBox(second, 0, QStringLiteral("RNomBox"), tab);
    AddBox(second, 1, QStringLiteral("MuBox"), tab);
    AddBox(second, 2, QStringLiteral("Beta2bbBox"), tab);
    // This lookup works only after AddBox has entered the caption; before that it would give a
    // null pointer.
    m_beta2bbLabel = m_captions.value(QStringLiteral("Beta2bbBox"));
    m_beta2bbLabel->setObjectName(QStringLiteral("bbBetaLabel"));
    AddBox(second, 3, QStringLiteral("bCalTempBox"), tab);
    AddBox(second, 4, QStringLiteral("bTempCoeffBox"), tab);
    AddBox(second, 5, QStringLiteral("SigmaExpBox"), tab);
    for (int i = 0; i < 3; ++i)
        AddBox(second, 6 + i, ElementName("SigmaBox", i), tab);
    AddBox(second, 9, QStringLiteral("MuRhoBox"), tab);

    QGridLayout* third = NewColumn(columns, tab);
    for (int i = 0; i < GainCount; ++i)
        AddBox(third, i, OffsetBoxName(i), tab);
    third->addWidget(BuildOffsetOptions(tab), GainCount, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(columns, 1);
    auto* note = NewCaption(QStringLiteral("*Calculated by Keldavine; value in file is not used"), tab);
    layout->addWidget(note);
    return tab;
}

QWidget* CalibrationForm::BuildDepthTab()
{
    auto* tab = new QWidget(m_tabs);
    auto* columns = new QHBoxLayout(tab);
    QGridLayout* grid = NewColumn(columns, tab);
    AddBox(grid, 0, QStringLiteral("DepthCal_box"), tab);
    AddBox(grid, 1, QStringLiteral("DepthOffset_box"), tab);
    // The stretch takes a share of the spare width, so the single column does not spread its boxes
    // across the whole tab.
    columns->addStretch();
    return tab;
}

// Always the first attenuation record. "Chi 0", "Chi 3" and "a Pure" are
// never shown, but filled and written back like the others.
QWidget* CalibrationForm::BuildAttenuationTab()
{
    auto* tab = new QWidget(m_tabs);
    auto* columns = new QHBoxLayout(tab);
    columns->setSpacing(CharWidths(tab, 3));

    QGridLayout* first = NewColumn(columns, tab);
    const char* const transmission[] = {"Lambda_box", "DeltaLambda_box", "TrNought_box",   "TrPure_box",
                                        "TrAir_box",  "PathLength_box",  "AttnCalTemp_box"};
    int row = 0;
    for (const char* name : transmission)
        AddBox(first, row++, QLatin1String(name), tab);

    QGridLayout* second = NewColumn(columns, tab);
    // Rows 0 to 5 show elements 8 to 13 of TempCo_box: i = 0 gives element 8, i = 5 element 13.
    for (int i = 0; i < 6; ++i)
        AddBox(second, i, ElementName("TempCo_box", i + 8), tab);

    QGridLayout* third = NewColumn(columns, tab);
    // The order here is the order on screen. The three boxes hidden below come last, in rows 6 to
    // 8, so hiding them leaves no gap among the six that show.
    const QString boxes[] = {QStringLiteral("BetaPureBox"),       ElementName("Chi_box", 1),
                             ElementName("Chi_box", 2),           ElementName("KDepth_Coeff_Box", 0),
                             QStringLiteral("KDepth_Thresh_Box"), ElementName("KDepth_Coeff_Box", 1),
                             ElementName("Chi_box", 0),           ElementName("Chi_box", 3),
                             QStringLiteral("APureBox")};
    for (int i = 0; i < int(std::size(boxes)); ++i)
        AddBox(third, i, boxes[i], tab);
    for (const QString& hidden :
         {ElementName("Chi_box", 0), ElementName("Chi_box", 3), QStringLiteral("APureBox")})
        ShowBox(hidden, false);
    return tab;
}

// The text box is kept in no member and not entered in m_boxes. Its object name is what is left to
// find it by, so keep the name when changing this tab.
QWidget* CalibrationForm::BuildFileTab()
{
    auto* tab = new QWidget(m_tabs);
    auto* text = new QPlainTextEdit(tab);
    text->setObjectName(QStringLiteral("FileText"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(text);
    return tab;
}

QWidget* CalibrationForm::BuildButtons()
{
    auto* row = new QWidget(this);
    m_editCheck = NewLockToggle(row);
    auto* select = NewButton(QStringLiteral("Select..."), QStringLiteral("SelectFileButton"), row);
    auto* compare = NewButton(QStringLiteral("Compare..."), QStringLiteral("CompareButton"), row);
    auto* save = NewButton(QStringLiteral("Save As..."), QStringLiteral("SaveButton"), row);
    auto* ok = NewButton(QStringLiteral("OK"), QStringLiteral("OK_Button"), row);
    m_okButton = ok;
    m_saveButton = save;
    auto* close = NewButton(QStringLiteral("Close"), QStringLiteral("Cancel_Button"), row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editCheck);
    layout->addStretch();
    for (QPushButton* button : {select, compare, save, ok, close})
        layout->addWidget(button);

    // The lock is already down when this is connected, so building the row locks nothing by
    // itself. The signal also fires when code sets the lock. The two calls take opposite senses:
    // locked = true gives editable = false.
    connect(m_editCheck, &QToolButton::toggled, this, [this](bool locked) {
        LockCalFields(locked);
        ColorCalFields(!locked);
    });
    connect(select, &QPushButton::clicked, this, [this] { OnSelect(); });
    connect(compare, &QPushButton::clicked, this, [this] { OnCompare(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    // "Close" takes the same way out as Escape, which QDialog also sends to reject.
    connect(close, &QPushButton::clicked, this, &CalibrationForm::reject);
    return row;
}
