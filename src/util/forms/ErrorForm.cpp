#include "util/forms/ErrorForm.h"

#include "util/TextWrapWidth.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// The message wraps at the width the box was designed for, about 56 average
// characters; a long one widens the box up to about 95.
constexpr double TextChars = 56;
constexpr double WidestTextChars = 95;

} // namespace

ErrorForm::ErrorForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ErrorForm"));
    setWindowTitle(QStringLiteral("Keldavine"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("msgText"));
    m_text->setTextFormat(Qt::PlainText); // messages quote paths and sensor replies
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Cancel"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    layout->addWidget(m_text, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(1, 1); // a wide button row widens the text's column, not the icon's
    layout->addLayout(buttons, 1, 0, 1, 2);
    // The box takes the size its text and button need, and the user cannot
    // change it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetText(QString());
}

void ErrorForm::SetText(const QString& text)
{
    m_text->setText(text);
    m_text->setFixedWidth(FittedTextWidth(CharWidths(m_text, TextChars), CharWidths(m_text, WidestTextChars),
                                          [this](int width) { return m_text->heightForWidth(width); }));
    layout()->activate(); // the final size, for centring the box before it shows
}

void ErrorForm::ShowMessage(const QString& text)
{
    SetText(text);
    const QWidget* owner = QApplication::activeWindow();
    if (owner && owner != this)
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    m_ok->setFocus();
    exec();
}

bool ErrorForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Beep();
    return QDialog::event(event);
}
