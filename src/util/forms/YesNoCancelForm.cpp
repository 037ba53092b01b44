#include "util/forms/YesNoCancelForm.h"

#include "util/TextWrapWidth.h"
#include "util/UserServices.h"
#include "util/forms/AccessKeys.h"
#include "util/forms/FormMetrics.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The question wraps at the width the box was designed for, about 56 average
// characters; a long one widens the box up to about 95.
constexpr double QuestionTextChars = 56;
constexpr double QuestionWidestTextChars = 95;

QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(true); // Enter presses the focused button
    return button;
}

QLabel* MakeIcon(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QString::fromLatin1(name));
    QStyle* style = parent->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    icon->setPixmap(style->standardIcon(pixmap, nullptr, parent).pixmap(size));
    icon->hide();
    return icon;
}

} // namespace

YesNoCancelForm::YesNoCancelForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("YesNoCancelForm"));
    setWindowTitle(QStringLiteral("Keldavine"));

    m_infoIcon = MakeIcon(this, "InfoIcon", QStyle::SP_MessageBoxInformation);
    m_questionIcon = MakeIcon(this, "QuestionIcon", QStyle::SP_MessageBoxQuestion);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Question_text"));
    m_text->setTextFormat(Qt::PlainText); // questions quote file names and sensor replies
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_yes = MakeButton(this, "YesButton");
    m_no = MakeButton(this, "NoButton");
    m_cancel = MakeButton(this, "Cancel_Button");
    // A hidden second button keeps its room in the row, so the first button
    // stands where it would stand beside it, as the box was designed.
    QSizePolicy keepRoom = m_no->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_no->setSizePolicy(keepRoom);
    connect(m_yes, &QPushButton::clicked, this, [this] { Press(AnswerYes); });
    connect(m_no, &QPushButton::clicked, this, [this] { Press(AnswerNo); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Press(AnswerCancel); });
    // The box sees key presses before its buttons do.
    for (QPushButton* button : {m_yes, m_no, m_cancel})
        button->installEventFilter(this);

    auto* icons = new QVBoxLayout; // one of the two shows, in the same place
    icons->addWidget(m_infoIcon);
    icons->addWidget(m_questionIcon);
    icons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addWidget(m_cancel);
    auto* layout = new QGridLayout(this);
    layout->addLayout(icons, 0, 0);
    layout->addWidget(m_text, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(1, 1); // a wide button row widens the text's column, not the icon's
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int YesNoCancelForm::Ask(const QString& text, const QString& firstCaption, const QString& secondCaption,
                         const QString& thirdCaption, int defaultAnswer, bool centreOnOwner, QWidget* owner)
{
    Prepare(text, firstCaption, secondCaption, thirdCaption, defaultAnswer, centreOnOwner, owner);
    exec();
    return m_answer;
}

void YesNoCancelForm::Prepare(const QString& text, const QString& firstCaption, const QString& secondCaption,
                              const QString& thirdCaption, int defaultAnswer, bool centreOnOwner,
                              QWidget* owner)
{
    SetCaption(m_yes, firstCaption);
    SetCaption(m_no, secondCaption);
    SetCaption(m_cancel, thirdCaption);
    m_text->setText(text);
    m_text->setFixedWidth(FittedTextWidth(CharWidths(m_text, QuestionTextChars),
                                          CharWidths(m_text, QuestionWidestTextChars),
                                          [this](int width) { return m_text->heightForWidth(width); }));

    // Whatever happens now without a button answers -1 (or the close answer).
    m_answer = m_closeAnswer;
    DialogAnswer = m_closeAnswer;
    const bool informationOnly = m_no->isHidden() && m_cancel->isHidden();
    m_infoIcon->setVisible(informationOnly);
    m_questionIcon->setVisible(!informationOnly);
    m_focusButton = defaultAnswer == AnswerYes ? m_yes : defaultAnswer == AnswerNo ? m_no : m_cancel;
    if (m_focusButton->isHidden())
        m_focusButton = nullptr;
    // Placed with its final size, so that a box grown for a long question is
    // still centred and still on the screen.
    layout()->activate();
    m_centreOnOwner = centreOnOwner;
    m_owner = owner;
    Place();
}

void YesNoCancelForm::SetCaption(QPushButton* button, const QString& caption)
{
    button->setText(caption.isEmpty() ? QString() : QStringLiteral("&") + caption);
    button->setHidden(caption.isEmpty());
}

void YesNoCancelForm::Place()
{
    QWidget* ownerWindow = m_owner ? m_owner->window() : nullptr;
    // Once shown the window frame is known and counts as part of the box.
    const QSize box = frameGeometry().size();
    if (m_centreOnOwner && ownerWindow && !ownerWindow->isMinimized()) {
        const QRect ownerFrame = ownerWindow->frameGeometry();
        const QScreen* screen = ownerWindow->screen();
        const QRect area = screen ? screen->geometry() : QRect(QPoint(0, 0), box);
        QPoint topLeft = ownerFrame.center() - QPoint(box.width() / 2, box.height() / 2);
        topLeft.setX(std::max(topLeft.x(), 0));
        topLeft.setY(std::max(topLeft.y(), 0));
        if (topLeft.x() + box.width() > area.right() + 1)
            topLeft.setX(area.right() + 1 - box.width());
        if (topLeft.y() + box.height() > area.bottom() + 1)
            topLeft.setY(area.bottom() + 1 - box.height());
        move(topLeft);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(box.width() / 2, box.height() / 2));
}

void YesNoCancelForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Place();
    if (m_focusButton)
        m_focusButton->setFocus(Qt::OtherFocusReason);
}

bool YesNoCancelForm::eventFilter(QObject* watched, QEvent* event)
{
    if (HandleAccessKeyPress(this, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void YesNoCancelForm::Press(int answer)
{
    m_answer = answer;
    DialogAnswer = answer;
    accept();
}
