#include "util/forms/ProgressForm.h"

#include "util/UserServices.h"
#include "util/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

ProgressForm::ProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setFixedSize(Twips(4695), Twips(900));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("msgText"));
    m_text->setTextFormat(Qt::PlainText); // the line names the file at hand
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setGeometry(Twips(120), Twips(60), Twips(4455), Twips(495));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setTextVisible(false);
    m_bar->setGeometry(Twips(120), Twips(600), Twips(3135), Twips(255));

    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("Cancel_Button"));
    m_stop->setGeometry(Twips(3360), Twips(480), Twips(1092), Twips(372));
    connect(m_stop, &QPushButton::clicked, this, [] { DialogAnswer = AnswerCancel; });
}

void ProgressForm::Start(const QString& caption, const QString& message, int maximum)
{
    setWindowTitle(caption);
    m_text->setText(message);
    m_bar->setRange(0, std::max(0, maximum));
    m_bar->setValue(0);
    const QWidget* owner = QApplication::activeWindow();
    if (owner && owner != this)
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    QCoreApplication::processEvents();
}

void ProgressForm::Step(int value, const QString& message)
{
    m_bar->setValue(std::clamp(value, m_bar->minimum(), m_bar->maximum()));
    if (!message.isEmpty())
        m_text->setText(message);
    QCoreApplication::processEvents();
}

void ProgressForm::closeEvent(QCloseEvent* event)
{
    event->ignore(); // the loop that shows the window also hides it
}

void ProgressForm::reject()
{
    // Esc must not hide the window behind a running loop.
}
