/*
 * Shows a window's stored header read-only in a modal dialog that lives for one call of
 * ShowFileHeaderForm. The constructor and each activation go through ShowCurrentHeader, which
 * reads the window's record anew, so the window must outlive the form.
 */
#include "filecommands/forms/FileHeaderForm.h"

#include "instrument/WindowContext.h"
#include "util/forms/FormMetrics.h"
#include "util/forms/FormPersistence.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString FileHeaderFormName = QStringLiteral("FileHeaderForm");

} // namespace

FileHeaderForm::FileHeaderForm(WindowContext& window, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_window(window)
{
    setObjectName(FileHeaderFormName);
    setWindowIcon(QApplication::windowIcon());
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars, as the file has its lines
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(CharWidths(m_text, 70), TextLines(m_text, 24));
    RestoreWindowPosition(this, FileHeaderFormName);
    ShowCurrentHeader();
}

void FileHeaderForm::ShowCurrentHeader()
{
    const QString& header = m_window.Record.Files.LoadedHeader;
    const QString& caption = m_window.SlotInfo.Caption;
    // Setting the text resets the cursor and the selection, so an unchanged header is left alone
    // when the viewer is merely activated again.
    if (m_text->toPlainText() != header)
        m_text->setPlainText(header);
    setWindowTitle(QStringLiteral("Header-") + caption);
}

void FileHeaderForm::done(int result)
{
    // Closing a visible dialog by its title bar or by Escape ends in done(), so the position is
    // saved here for both.
    SaveWindowPosition(this, FileHeaderFormName);
    QDialog::done(result);
}

bool FileHeaderForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        ShowCurrentHeader();
    return QDialog::event(event);
}

void ShowFileHeaderForm(WindowContext& window, QWidget* owner)
{
    FileHeaderForm form(window, owner);
    form.exec();
}
