#include "util/forms/ErrorForm.h"

#include "util/forms/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

const QSize DesignedClient(Twips(5790), Twips(2100));
const QRect TextRect(Twips(960), Twips(180), Twips(4695), Twips(1395));
const QRect OkRect(Twips(4680), Twips(1680), Twips(975), Twips(375));

} // namespace

ErrorForm::ErrorForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ErrorForm"));
    setWindowTitle(QStringLiteral("Keldavine"));
    setFixedSize(DesignedClient);
    const QFont font(QStringLiteral("Tahoma"), 9);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(Twips(240), Twips(240), Twips(495), Twips(495));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(Twips(495)));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("msgText"));
    m_text->setFont(font);
    m_text->setTextFormat(Qt::PlainText); // messages quote paths and sensor replies
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setGeometry(TextRect);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Cancel"));
    m_ok->setFont(font);
    m_ok->setGeometry(OkRect);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ErrorForm::SetText(const QString& text)
{
    m_text->setText(text);
    // A long message makes the box taller rather than being cut off, up to
    // most of the screen.
    const QScreen* screen = this->screen();
    const int screenLimit = screen ? screen->availableGeometry().height() * 4 / 5 : 1000;
    const int textHeight = std::max(TextRect.height(), m_text->heightForWidth(TextRect.width()));
    const int extra =
        std::clamp(textHeight - TextRect.height(), 0, std::max(0, screenLimit - DesignedClient.height()));
    m_text->resize(TextRect.width(), TextRect.height() + extra);
    m_ok->move(OkRect.topLeft() + QPoint(0, extra));
    setFixedSize(DesignedClient + QSize(0, extra));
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
    if (event->type() == QEvent::WindowActivate) {
        ++m_beeps;
        QApplication::beep();
    }
    return QDialog::event(event);
}
