/*
 * Shows messages from the sensor in a window that stays open beside the others, and remembers its
 * place between uses. StartMessages replaces the text and AddMessage adds to it; neither brings
 * the window up, which is left to the caller. The constructor ends with RestorePlace, and
 * hideEvent calls SavePlace, both using the same four settings.
 */
#include "instdialogs/forms/InstErrorForm.h"

#include "util/SettingsStore.h"
#include "util/forms/FormMetrics.h"
#include "util/forms/KeepFormOnScreen.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString LeftKey = QStringLiteral("InstErrLeft");
const QString TopKey = QStringLiteral("InstErrTop");
const QString WidthKey = QStringLiteral("InstErrWidth");
const QString HeightKey = QStringLiteral("InstErrHeight");

// A stored number, or nothing for a missing or unreadable one.
std::optional<int> StoredNumber(const QString& key)
{
    // The flag tells a stored 0, a valid position, from no number: " 240 " gives 240, while an
    // empty text or "12.5" gives nothing.
    bool ok = false;
    const int value = GetSetting(AppSection, key).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

InstErrorForm::InstErrorForm(QWidget* parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("InstErrorForm"));
    setWindowTitle(QStringLiteral("Message from Instrument"));
    setModal(false);

    m_errorText = new QPlainTextEdit(this);
    m_errorText->setObjectName(QStringLiteral("ErrorText"));
    m_errorText->setReadOnly(true); // the sensor's words, to read and copy
    m_errorText->setTabChangesFocus(true);
    m_errorText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("ClearButton"));
    m_clear->setAutoDefault(false);
    connect(m_clear, &QPushButton::clicked, m_errorText, &QPlainTextEdit::clear);

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject); // Escape does the same

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_errorText, 1); // the text takes whatever room the window gets
    layout->addLayout(buttons);

    // A first size of about five lines of sixty characters.
    resize(CharWidths(m_errorText, 64), TextLines(m_errorText, 5) + m_close->sizeHint().height() * 2);
    // Must follow the resize above, so that a stored size replaces the first size and not the
    // other way round.
    RestorePlace();
}

void InstErrorForm::StartMessages(const QString& message)
{
    setWindowTitle(QStringLiteral("Message from Instrument"));
    m_errorText->setPlainText(message);
}

void InstErrorForm::AddMessage(const QString& message)
{
    m_errorText->appendPlainText(message);
    QScrollBar* bar = m_errorText->verticalScrollBar();
    bar->setValue(bar->maximum()); // the newest message in sight
}

QString InstErrorForm::Text() const
{
    return m_errorText->toPlainText();
}

// A spontaneous hide comes from the window system, as when the window is minimised, and stores
// nothing. Closing or hiding by the program saves the place while the geometry can still be read.
void InstErrorForm::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        SavePlace();
    QDialog::hideEvent(event);
}

void InstErrorForm::RestorePlace()
{
    // Position and size are each applied only as a complete pair. Coordinates may be negative, as
    // on a screen left of the main one, but a size must be above zero.
    const std::optional<int> left = StoredNumber(LeftKey);
    const std::optional<int> top = StoredNumber(TopKey);
    if (left && top)
        move(*left, *top);
    const std::optional<int> width = StoredNumber(WidthKey);
    const std::optional<int> height = StoredNumber(HeightKey);
    if (width && height && *width > 0 && *height > 0)
        resize(*width, *height);
    // Last, so that it judges the final position and size, for example after a screen was removed.
    KeepFormOnScreen(this);
}

void InstErrorForm::SavePlace()
{
    // In these states the geometry is not that of the normal window; storing it would bring a
    // maximised window back as a normal one of full-screen size.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // x() and y() include the window frame and width() and height() do not, just as move() and
    // resize() take them, so the window does not drift from one use to the next.
    SaveSetting(AppSection, LeftKey, QString::number(x()));
    SaveSetting(AppSection, TopKey, QString::number(y()));
    SaveSetting(AppSection, WidthKey, QString::number(width()));
    SaveSetting(AppSection, HeightKey, QString::number(height()));
}
