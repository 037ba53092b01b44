#include "util/forms/ProgressForm.h"

#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The line names the file at hand: two lines of about 53 average characters
// are kept for it, so the window does not jump from file to file.
constexpr double ProgressTextChars = 53;
constexpr double TextLinesKept = 2;

} // namespace

ProgressForm::ProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgressForm"));

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("msgText"));
    m_text->setTextFormat(Qt::PlainText); // the line names the file at hand
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setWordWrap(true);
    m_text->setFixedWidth(CharWidths(m_text, ProgressTextChars));
    m_text->setMinimumHeight(TextLines(m_text, TextLinesKept));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Bar"));
    m_bar->setTextVisible(false);

    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("Cancel_Button"));
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopToken.Cancel(); });

    auto* barRow = new QHBoxLayout;
    barRow->addWidget(m_bar, 1);
    barRow->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(barRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressForm::Start(const QString& caption, const QString& message, int maximum,
                         const CancellationToken& stop)
{
    m_stopToken = stop;
    setWindowTitle(caption);
    m_text->setText(message);
    m_bar->setRange(0, std::max(0, maximum));
    m_bar->setValue(0);
    layout()->activate(); // the final size, for centring the window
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
