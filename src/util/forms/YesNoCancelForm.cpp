#include "util/forms/YesNoCancelForm.h"

#include "util/QuestionBoxLayout.h"
#include "util/UserServices.h"
#include "util/forms/AccessKeys.h"
#include "util/forms/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

const QSize DesignedClient(Twips(5592), Twips(1875));
const QPoint TextPos(Twips(840), Twips(120));
const int TextWidth = Twips(4695);

QPushButton* MakeButton(QWidget* parent, const char* name, int left, int width)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(QFont(QStringLiteral("Tahoma"), 9));
    button->setGeometry(Twips(left), Twips(1440), Twips(width), Twips(375));
    button->setAutoDefault(true); // Enter presses the focused button
    return button;
}

QLabel* MakeIcon(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap, int size)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QString::fromLatin1(name));
    icon->setGeometry(Twips(120), Twips(120), Twips(size), Twips(size));
    icon->setPixmap(parent->style()->standardIcon(pixmap).pixmap(Twips(size), Twips(size)));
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
    setFixedSize(DesignedClient);

    m_infoIcon = MakeIcon(this, "InfoIcon", QStyle::SP_MessageBoxInformation, 480);
    m_questionIcon = MakeIcon(this, "QuestionIcon", QStyle::SP_MessageBoxQuestion, 492);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Question_text"));
    m_text->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_text->setTextFormat(Qt::PlainText); // questions quote file names and sensor replies
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->move(TextPos);

    m_yes = MakeButton(this, "YesButton", 720, 1455);
    m_no = MakeButton(this, "NoButton", 2400, 1455);
    m_cancel = MakeButton(this, "Cancel_Button", 4080, 1332);
    connect(m_yes, &QPushButton::clicked, this, [this] { Press(AnswerYes); });
    connect(m_no, &QPushButton::clicked, this, [this] { Press(AnswerNo); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Press(AnswerCancel); });
    // The box sees key presses before its buttons do.
    for (QPushButton* button : {m_yes, m_no, m_cancel})
        button->installEventFilter(this);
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
    m_text->resize(TextWidth, m_text->heightForWidth(TextWidth));

    // Whatever happens now without a button answers -1.
    m_answer = AnswerCancel;
    DialogAnswer = AnswerCancel;
    const bool informationOnly = m_no->isHidden() && m_cancel->isHidden();
    m_infoIcon->setVisible(informationOnly);
    m_questionIcon->setVisible(!informationOnly);
    m_focusButton = defaultAnswer == AnswerYes ? m_yes : defaultAnswer == AnswerNo ? m_no : m_cancel;
    if (m_focusButton->isHidden())
        m_focusButton = nullptr;
    // Placed with its final size, so that a box grown for a long question is
    // still centred and still on the screen.
    LayOut();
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

void YesNoCancelForm::LayOut()
{
    QuestionBoxInput input;
    input.client = size();
    input.labelPos = TextPos;
    input.labelWidth = m_text->width();
    auto buttonSize = [](QPushButton* button) {
        return button->size().expandedTo(QSize(button->sizeHint().width(), 0));
    };
    input.yes = buttonSize(m_yes);
    input.no = buttonSize(m_no);
    input.cancel = buttonSize(m_cancel);
    input.noShown = !m_no->isHidden();
    input.cancelShown = !m_cancel->isHidden();
    const QuestionBoxLayout layout =
        LayOutQuestionBox(input, [this](int width) { return m_text->heightForWidth(width); });

    setFixedSize(layout.client);
    m_text->setGeometry(layout.label);
    m_yes->setGeometry(layout.yes);
    m_no->setGeometry(layout.no);
    m_cancel->setGeometry(layout.cancel);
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
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plain && key->text().size() == 1 && key->text()[0].isPrint() &&
            HandleAccessKey(this, key->text()[0].unicode()) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void YesNoCancelForm::Press(int answer)
{
    m_answer = answer;
    DialogAnswer = answer;
    accept();
}
