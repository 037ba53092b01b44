// The controls of the download dialog and where they sit: the status, the
// progress and the memory status above the cast list, the base file name
// and the calibrated-files box below it, and the buttons in a column at the
// right, Close level with "Browse...".

#include "instdialogs/forms/TransferFilesForm.h"

#include "util/forms/FormMetrics.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
// whichever of them has the focus. With that off for each button made here, Enter goes to the one
// button marked as default in BuildControls, the download button.
QPushButton* NamedButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

// Qt guesses the format of a label's text by default, so a text holding something like "<b>" would
// be drawn as markup. Plain format shows each character as it is, which matters for the labels
// whose text is set while the dialog runs.
QLabel* NamedPlainLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Makes each control as a child of the dialog, which therefore owns and deletes it; the members
// are plain pointers to them. It must run before ArrangeControls, which uses these pointers
// without checking them. It only builds: no signal is connected here.
void TransferFilesForm::BuildControls()
{
    m_status = NamedPlainLabel(QString(), QStringLiteral("Status"), this);
    // A note on whose the dialog is takes two lines rather than widening it.
    m_status->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setTextVisible(false);
    // A starting range that leaves the bar empty at 0; Download's progress step replaces it with
    // the maximum it is given. A range of 0 to 0 would show Qt's moving busy bar instead.
    m_progress->setRange(0, 30);
    m_progress->setValue(0);
    m_timeText = NamedPlainLabel(QString(), QStringLiteral("TimeText"), this);
    // Room for 18 characters is kept even while the text is empty, so the progress bar beside it
    // doesn't shrink when a time of up to that width appears.
    m_timeText->setMinimumWidth(CharWidths(m_timeText, 18));
    m_memStatusLabel =
        NamedPlainLabel(QStringLiteral("Memory Status:"), QStringLiteral("MemStatusLabel"), this);
    m_memStatus = NamedPlainLabel(QString(), QStringLiteral("MemStatusBox"), this);
    m_memStatus->setFrameShape(QFrame::StyledPanel);
    // A flat list of one column. The text of each line is also data: Download reads the cast
    // number and the expected number of lines back out of column 0, so a change of that text's
    // form affects the download too.
    m_dirList = new QTreeWidget(this);
    m_dirList->setObjectName(QStringLiteral("DirList"));
    m_dirList->setColumnCount(1);
    m_dirList->setHeaderLabels({QString()});
    m_dirList->setRootIsDecorated(false);
    m_dirList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dirList->setMinimumSize(CharWidths(m_dirList, 52), TextLines(m_dirList, 10));
    m_dirList->header()->setStretchLastSection(true);

    m_hint =
        NamedPlainLabel(QStringLiteral("Use Shift-click to select groups of casts, Ctrl-click to select or "
                                       "deselect individual casts."),
                        QStringLiteral("Label1"), this);
    m_hint->setWordWrap(true);
    m_refresh = NamedButton(QStringLiteral("Load Directory"), QStringLiteral("RefreshButton"),
                            QStringLiteral("Update the directory information shown"), this);
    m_clear = NamedButton(QStringLiteral("Delete All"), QStringLiteral("ClearButton"),
                          QStringLiteral("Erase all data stored in the instrument's memory"), this);
    m_selectAll =
        NamedButton(QStringLiteral("Select All"), QStringLiteral("SelectAllButton"), QString(), this);
    m_transfer =
        NamedButton(QStringLiteral("Download"), QStringLiteral("transfer_button"),
                    QStringLiteral("Transfer any casts selected at left to files on this computer."), this);
    // The caption changes to "Stop" while a download runs, but the button stays the default, so
    // Enter then stops the download.
    m_transfer->setDefault(true);
    m_fileNameLabel =
        NamedPlainLabel(QStringLiteral("Base File Name:"), QStringLiteral("FileNameLabel"), this);
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("FileName_text"));
    m_fileNameLabel->setBuddy(m_fileName);
    m_browse =
        NamedButton(QStringLiteral("Browse..."), QStringLiteral("BrowseButton"),
                    QStringLiteral("Select the directory in which downloaded data will be stored"), this);
    m_datCheck = new QCheckBox(
        QStringLiteral("Create calibrated data (.dat) files (raw files are always stored)"), this);
    m_datCheck->setObjectName(QStringLiteral("DatCheck"));
    m_datCheck->setChecked(true);
    m_close = NamedButton(QStringLiteral("Close"), QStringLiteral("CancelCmnd"), QString(), this);
}

// Two columns: the status, progress, memory status, list, file name and check box at the left, the
// buttons at the right. Only the left column stretches, so a wider dialog gives its extra width to
// the list.
void TransferFilesForm::ArrangeControls()
{
    auto* progress = new QHBoxLayout;
    progress->addWidget(m_progress, 1);
    progress->addWidget(m_timeText);
    auto* memory = new QHBoxLayout;
    memory->addWidget(m_memStatusLabel);
    memory->addWidget(m_memStatus, 1);
    auto* fileName = new QHBoxLayout;
    fileName->addWidget(m_fileNameLabel);
    fileName->addWidget(m_fileName, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_refresh, m_clear, m_selectAll, m_transfer})
        buttons->addWidget(button);
    buttons->addWidget(m_hint);
    buttons->addStretch();
    // The height of a wrapped label depends on its width, so the width is fixed first and the
    // height worked out for it. Without that minimum the hint could be cut off in a low dialog.
    const int hintWidth = CharWidths(m_hint, 18);
    m_hint->setFixedWidth(hintWidth);
    m_hint->setMinimumHeight(m_hint->heightForWidth(hintWidth));

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_status, 0, 0);
    grid->addLayout(progress, 1, 0);
    grid->addLayout(memory, 2, 0);
    grid->addWidget(m_dirList, 3, 0);
    // The button column spans rows 0 to 3, beside the status down to the list, which leaves rows 4
    // and 5 of column 1 free for "Browse..." and Close.
    grid->addLayout(buttons, 0, 1, 4, 1);
    grid->addLayout(fileName, 4, 0);
    grid->addWidget(m_browse, 4, 1);
    grid->addWidget(m_datCheck, 5, 0);
    grid->addWidget(m_close, 5, 1);
    // Extra height goes to the row of the list; the other rows keep the height they need.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
}
