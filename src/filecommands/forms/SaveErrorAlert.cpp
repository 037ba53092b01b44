/*
 * Builds a warning dialog from an icon, a wrapped message and two buttons, and runs it modally.
 * ShowSaveErrorAlert and ShowTempFolderNotice each make the dialog on the stack and return once it
 * is closed, ignoring the result. The folder given to the constructor decides there whether the
 * open button shows, and the same path is used when that button is clicked.
 */
#include "filecommands/forms/SaveErrorAlert.h"

#include "mainwindows/MainWindowSlots.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The message wraps at about 50 average characters.
constexpr double MessageChars = 50;

} // namespace

SaveErrorAlert::SaveErrorAlert(const QString& message, const QString& tempFolder, QWidget* parent,
                               const QString& caption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_tempFolder(tempFolder)
{
    setObjectName(QStringLiteral("SaveErrorAlert"));
    setWindowTitle(caption);
    setWindowIcon(QApplication::windowIcon());

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    picture->setAlignment(Qt::AlignTop);
    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("MessageLabel"));
    m_message->setTextFormat(Qt::PlainText); // names of files and folders, never markup
    m_message->setWordWrap(true);
    // A fixed width settles how the text wraps, and so how high the label is, before the layout
    // sizes the dialog around it.
    m_message->setFixedWidth(CharWidths(m_message, MessageChars));
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_openFolder = new QPushButton(QStringLiteral("Open Temp Folder"), this);
    m_openFolder->setObjectName(QStringLiteral("OpenDirButton"));
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter would
    // open the folder when this button has the focus instead of going to OK.
    m_openFolder->setAutoDefault(false);
    // Checked once, here: a folder created or removed while the notice is open does not change the
    // button.
    m_openFolder->setVisible(DirExists(m_tempFolder));
    connect(m_openFolder, &QPushButton::clicked, this, [this] { OpenTempFolder(); });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(picture, 0, Qt::AlignTop);
    messageRow->addWidget(m_message, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_openFolder);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(messageRow);
    layout->addLayout(buttons);
    // Holds the dialog at the layout's size hint, so a longer message makes it taller and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SaveErrorAlert::OpenTempFolder()
{
    // The folder is opened with the active main form as the window, not this dialog, which
    // accept() closes right afterwards.
    ShellOpenFolder(m_tempFolder, ActiveMainForm());
    accept();
}

void ShowSaveErrorAlert(const QString& message, QWidget* owner)
{
    SaveErrorAlert alert(message, GetTempFolder(), owner);
    alert.exec();
}

void ShowTempFolderNotice(const QString& caption, const QString& message, const QString& folder,
                          QWidget* owner)
{
    SaveErrorAlert alert(message, folder, owner, caption);
    alert.exec();
}
