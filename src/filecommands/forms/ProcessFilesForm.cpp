/*
 * Lets the user pick raw files from a folder and converts them in one batch, into calibrated or
 * into decimal files. Changed inputs lead to ListFiles, which rebuilds the list when they differ
 * from the inputs last listed. The Process button checks the inputs, asks before overwriting,
 * loads a calibration if one is needed and builds a BatchJob, which RunConversions works through
 * with the input controls locked. m_loading holds back listing during construction; m_converting
 * holds back listing, a second start and closing while a batch runs.
 */
#include "filecommands/forms/ProcessFilesForm.h"

#include "calibration/CalibrationDataClass.h"
#include "filecommands/BatchConversion.h"
#include "filecommands/BatchPlan.h"
#include "util/BusyPointer.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/UserServices.h"
#include "util/forms/AccessKeys.h"
#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormMetrics.h"
#include "util/forms/FormPersistence.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace {

const QString ProcessFilesFormName = QStringLiteral("ProcessFilesForm");

// Hands the widget back with its own type, so that creating, naming and storing a control fit into
// one expression.
template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    // Push buttons in a QDialog are auto-default: with the focus on one of them, Enter would press
    // it instead of Process.
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(const QString& caption, const char* name, QWidget* parent)
{
    return Named(new QLabel(caption, parent), name);
}

// A step's unexpected error is shown, and the steps after it still run.
template <typename Step> void ShowingErrors(Step&& step)
{
    // Takes exceptions derived from std::exception; anything else passes on to the caller. The
    // text of what() is read in the local 8-bit encoding.
    try {
        step();
    } catch (const std::exception& error) {
        ShowErrorMessage(QString::fromLocal8Bit(error.what()));
    }
}

// A text box's start folder for the folder browser.
QString BrowseStart(const QString& text, const QString& remembered)
{
    if (DirExists(text))
        return text;
    // A path that does not exist may still lie in a folder that does, so its folder part is tried
    // before the remembered folder. When none of the three exists the result is empty.
    if (DirExists(GetFolder(text)))
        return GetFolder(text);
    return DirExists(remembered) ? remembered : QString();
}

} // namespace

// The dialog has no Qt parent: owner serves to centre it and is not kept here, so destroying the
// owner does not delete the dialog.
ProcessFilesForm::ProcessFilesForm(const QString& calFile, const QWidget* owner)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_threads(DefaultBatchThreads())
{
    setObjectName(ProcessFilesFormName);
    setWindowTitle(QStringLiteral("Process Raw Data Files"));
    setWindowIcon(QApplication::windowIcon());
    BuildControls();
    CentreOverOwner(this, owner); // a stored place, restored next, replaces it
    LoadInitialValues(calFile);
    // Until now the texts and settings put into the controls could not start a listing with half
    // the inputs set. The first listing comes with the Show event, in event().
    m_loading = false;
}

ProcessFilesForm::~ProcessFilesForm() = default;

// Creates the controls group by group and connects them last, so the initial states set on the way
// run no handler. LoadInitialValues relies on the connections being in place, and on the controls
// existing.
void ProcessFilesForm::BuildControls()
{
    auto* processing = Named(new QGroupBox(QStringLiteral("Processing"), this), "CalFileFrame");
    m_calibrated =
        Named(new QRadioButton(QStringLiteral("Make Calibrated Files"), processing), "ProcessOptionButton_0");
    m_decimal = Named(new QRadioButton(QStringLiteral("Make Raw Decimal Files"), processing),
                      "ProcessOptionButton_1");
    m_house = Named(new QCheckBox(QStringLiteral("Include Housekeeping"), processing), "HouseCheck");
    m_house->setChecked(true);
    // Hidden because calibrated files are the initial choice; ApplyProcessOption shows it in place
    // of the calibration filter once decimal files are chosen.
    m_house->setVisible(false);
    auto* calLabel = Label(QStringLiteral("Calibration File:"), "Label3", processing);
    m_calFile = Named(new QLineEdit(processing), "CalFileText");
    m_calFile->setToolTip(QStringLiteral("File containing calibration data to be applied"));
    m_calFile->setMinimumWidth(CharWidths(m_calFile, 40));
    calLabel->setBuddy(m_calFile);
    m_browseCal = Button(QStringLiteral("B&rowse..."), "BrowseCalFileButton", processing);
    auto* options = new QHBoxLayout;
    options->addWidget(m_calibrated);
    options->addWidget(m_decimal);
    options->addWidget(m_house);
    options->addStretch();
    auto* calRow = new QHBoxLayout;
    calRow->addWidget(m_calFile, 1);
    calRow->addWidget(m_browseCal);
    auto* processingLayout = new QVBoxLayout(processing);
    processingLayout->addLayout(options);
    processingLayout->addWidget(calLabel);
    processingLayout->addLayout(calRow);

    auto* rawFiles = Named(new QGroupBox(QStringLiteral("Raw Files to Process"), this), "RawFilesFrame");
    auto* sourceLabel = Label(QStringLiteral("Directory containing source files:"), "Label4", rawFiles);
    m_source = Named(new QLineEdit(rawFiles), "SourceFileText");
    sourceLabel->setBuddy(m_source);
    m_browseSource = Button(QStringLiteral("B&rowse..."), "BrowseSourceButton", rawFiles);
    auto* patternLabel = Label(QStringLiteral("File name filter:"), "Label2", rawFiles);
    m_pattern = Named(new QComboBox(rawFiles), "Combo1");
    m_pattern->setEditable(true);
    // A typed pattern is used as it stands and does not join the two proposed ones.
    m_pattern->setInsertPolicy(QComboBox::NoInsert);
    m_pattern->addItems({QStringLiteral("*.raw"), QStringLiteral("*.*")});
    m_pattern->setToolTip(QStringLiteral("Select or type a file name pattern (? and * OK)"));
    m_pattern->setMinimumWidth(CharWidths(m_pattern, 14));
    patternLabel->setBuddy(m_pattern);
    auto* listLabel = Label(QStringLiteral("Eligible Files:"), "Label5", rawFiles);
    m_list = Named(new QListWidget(rawFiles), "List1");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setToolTip(QStringLiteral("Select a file or group of files to process"));
    m_list->setMinimumHeight(TextLines(m_list, 8)); // room for a cast's files and the buttons beside them
    listLabel->setBuddy(m_list);
    m_filter = Named(new QCheckBox(QStringLiteral("Show only files matching calibration file"), rawFiles),
                     "FilterFilesCheck");
    m_filter->setChecked(true);
    m_selectAll = Button(QStringLiteral("Select &All"), "SelectAllButton", rawFiles);
    m_selectAll->setToolTip(QStringLiteral("Selects all listed files for processing"));
    m_selectNone = Button(QStringLiteral("Select &None"), "SelectNoneButton", rawFiles);
    m_selectNone->setToolTip(QStringLiteral("Deselects all listed files"));
    auto* hint =
        Label(QStringLiteral("Use Shift-click to select groups of files, Ctrl-click to select or deselect "
                             "individual files."),
              "Label1", rawFiles);

    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_source, 1);
    sourceRow->addWidget(m_browseSource);
    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(patternLabel);
    patternRow->addWidget(m_pattern);
    patternRow->addStretch();
    auto* selectButtons = new QVBoxLayout;
    selectButtons->addWidget(m_selectAll);
    selectButtons->addWidget(m_selectNone);
    selectButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(selectButtons);
    auto* rawLayout = new QVBoxLayout(rawFiles);
    rawLayout->addWidget(sourceLabel);
    rawLayout->addLayout(sourceRow);
    rawLayout->addLayout(patternRow);
    rawLayout->addWidget(listLabel);
    rawLayout->addLayout(listRow, 1);
    rawLayout->addWidget(m_filter);
    rawLayout->addWidget(hint);

    auto* processed =
        Named(new QGroupBox(QStringLiteral("Save Processed Data Files To:"), this), "ProcessedFilesFrame");
    m_destination = Named(new QLineEdit(processed), "DatFileText");
    m_destination->setToolTip(QStringLiteral("Directory in which to store calibrated files"));
    m_sameLocation =
        Named(new QCheckBox(QStringLiteral("Same location as raw files"), processed), "SaveToSourceCheck");
    m_browseDestination = Button(QStringLiteral("&Browse..."), "BrowseDestinationButton", processed);
    auto* destinationRow = new QHBoxLayout;
    destinationRow->addWidget(m_destination, 1);
    destinationRow->addWidget(m_browseDestination);
    auto* processedLayout = new QVBoxLayout(processed);
    processedLayout->addLayout(destinationRow);
    processedLayout->addWidget(m_sameLocation);

    m_process = Named(new QPushButton(QStringLiteral("&Process"), this), "ProcessButton");
    // Enter in a text box starts the batch through this default button, as the other push buttons
    // are not auto-default.
    m_process->setDefault(true);
    m_close = Named(new QPushButton(QStringLiteral("&Close"), this), "Cancel_Button");
    m_close->setAutoDefault(false);
    m_result = Named(new QLabel(this), "ResultLabel");
    // Without this the label would guess the format, and text that looks like markup would not be
    // shown literally.
    m_result->setTextFormat(Qt::PlainText);
    m_result->setWordWrap(true);
    // Room for a summary of three lines (failed files, a stop, files whose
    // last line was left out), so that it never squeezes the list.
    m_result->setMinimumHeight(TextLines(m_result, 3));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_process);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(processing);
    layout->addWidget(rawFiles, 1); // the list takes the room a larger dialog gives
    layout->addWidget(processed);
    layout->addWidget(m_result);
    layout->addLayout(buttons);

    // The two radio buttons exclude each other, so this one's toggled signal reports a change to
    // either. It also fires when code sets the option, while clicked, which leads to the listing,
    // comes from the user.
    connect(m_calibrated, &QRadioButton::toggled, this, [this] { ApplyProcessOption(); });
    connect(m_calibrated, &QRadioButton::clicked, this, [this] { ListFiles(); });
    connect(m_decimal, &QRadioButton::clicked, this, [this] { ListFiles(); });
    connect(m_filter, &QCheckBox::clicked, this, [this] { ListFiles(); });
    connect(m_source, &QLineEdit::textChanged, this, [this] { SourceChanged(); });
    // A pattern picked from the drop-down list is listed at once; a typed one is taken up when the
    // box loses the focus, in eventFilter.
    connect(m_pattern, &QComboBox::activated, this, [this] { ListFiles(); });
    connect(m_sameLocation, &QCheckBox::toggled, this, [this] { ApplySameLocation(); });
    connect(m_browseSource, &QPushButton::clicked, this, [this] { BrowseSource(); });
    connect(m_browseDestination, &QPushButton::clicked, this, [this] { BrowseDestination(); });
    connect(m_browseCal, &QPushButton::clicked, this, [this] { BrowseCalFile(); });
    connect(m_selectAll, &QPushButton::clicked, m_list, &QListWidget::selectAll);
    connect(m_selectNone, &QPushButton::clicked, m_list, &QListWidget::clearSelection);
    connect(m_process, &QPushButton::clicked, this, [this] { ProcessButton_Click(); });
    connect(m_close, &QPushButton::clicked, this, [this] { CloseClicked(); });
    for (QWidget* watched : {static_cast<QWidget*>(m_pattern), static_cast<QWidget*>(m_calFile)})
        watched->installEventFilter(this);
    // In an editable combo box the line edit inside it takes the typing, so its loss of focus has
    // to be watched too.
    if (m_pattern->lineEdit())
        m_pattern->lineEdit()->installEventFilter(this);
    // Must come after the last button is made, since findChildren sees just those that exist by
    // now. It includes radio buttons and check boxes, so access keys work from them as well.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->installEventFilter(this);
}

// Defaults go in first, so that restored settings replace them. The two Apply calls are then made
// outright, because toggled is emitted for a change only and a restored value may equal the
// default. With "Same location" ticked, the destination set from SavePath gives way to the source
// folder.
void ProcessFilesForm::LoadInitialValues(const QString& calFile)
{
    ShowingErrors([this] { m_source->setText(OpenPath); });
    ShowingErrors([this] { m_destination->setText(SavePath); });
    m_calFile->setText(calFile);
    m_calibrated->setChecked(true);
    m_sameLocation->setChecked(true);
    ShowingErrors([this] { RestoreFormSettings(this); });
    ApplyProcessOption();
    ApplySameLocation();
    m_calFile->setCursorPosition(int(m_calFile->text().size()));
    m_calFile->deselect();
}

bool ProcessFilesForm::DecimalChosen() const
{
    return m_decimal->isChecked();
}

// A snapshot of what the list depends on. It is both the input of the listing and the value
// ListFiles compares, so a new setting that affects the list has to be added here.
BatchListingInputs ProcessFilesForm::ListingInputs() const
{
    return {m_pattern->currentText(), m_source->text(), m_calFile->text(), DecimalChosen(),
            m_filter->isChecked()};
}

void ProcessFilesForm::ListFiles()
{
    if (m_loading || m_converting)
        return;
    const BatchListingInputs inputs = ListingInputs();
    // Activation and loss of focus call this often. With unchanged inputs the list is left as it
    // is, which keeps the user's selection; going from *.raw to *.* empties and refills it.
    if (m_listed == inputs)
        return;
    // Noted before the listing runs: if that fails, closing the error message activates the dialog
    // again, and the same inputs would otherwise be listed, and fail, once more.
    m_listed = inputs;
    const BusyPointer busy;
    m_list->clear();
    ShowingErrors([&] { ListEligibleFiles(inputs, [this](const QString& name) { m_list->addItem(name); }); });
}

void ProcessFilesForm::ApplyProcessOption()
{
    const bool calibrated = !DecimalChosen();
    m_calFile->setEnabled(calibrated);
    m_browseCal->setEnabled(calibrated);
    m_filter->setVisible(calibrated);
    m_house->setVisible(!calibrated);
    QPalette palette = m_calFile->palette();
    // Both colours come from the application's palette, not from the box, whose own base colour
    // may already be the grey one; switching back to calibrated files thus restores the normal
    // look.
    palette.setColor(QPalette::Base, calibrated ? QApplication::palette().color(QPalette::Base)
                                                : QApplication::palette().color(QPalette::Button));
    m_calFile->setPalette(palette);
}

void ProcessFilesForm::ApplySameLocation()
{
    const bool same = m_sameLocation->isChecked();
    // The box stays locked during a batch whatever the check box says. When the check box is
    // cleared, the text stays as the starting point for editing.
    m_destination->setEnabled(!same && !m_converting);
    if (same)
        m_destination->setText(m_source->text());
}

void ProcessFilesForm::SourceChanged()
{
    // Runs for typed letters as well as for setText, so the destination follows the source while
    // it is being typed. ListFiles then does nothing if a batch is running or the dialog is still
    // loading.
    if (m_sameLocation->isChecked())
        m_destination->setText(m_source->text());
    ListFiles();
}

void ProcessFilesForm::BrowseSource()
{
    const QString chosen = BrowseForFolder(BrowseStart(m_source->text(), OpenPath), this);
    if (chosen.isEmpty())
        return;
    m_source->setText(AddBackslash(chosen)); // the same-location rule copies it
    OpenPath = AddBackslash(chosen);
    m_source->setCursorPosition(int(m_source->text().size()));
}

void ProcessFilesForm::BrowseDestination()
{
    const QString chosen = BrowseForFolder(BrowseStart(m_destination->text(), SavePath), this);
    if (chosen.isEmpty())
        return;
    // Has to be cleared first: this unlocks the destination box, and with the tick still set the
    // next change of the source would overwrite the chosen folder.
    m_sameLocation->setChecked(false);
    m_destination->setText(AddBackslash(chosen));
    SavePath = AddBackslash(chosen);
    m_destination->setCursorPosition(int(m_destination->text().size()));
}

void ProcessFilesForm::BrowseCalFile()
{
    const QString chosen = ChooseBatchCalibrationFile(m_calFile->text(), this);
    if (chosen.isEmpty())
        return;
    m_calFile->setText(chosen);
    m_calFile->setCursorPosition(int(chosen.size()));
    // The calibration box has no textChanged handler, unlike the source box, so the listing is
    // asked for here.
    ListFiles();
}

void ProcessFilesForm::FocusField(QLineEdit* field, bool selectText)
{
    field->setFocus();
    if (selectText)
        field->selectAll();
}

// Works through checks and questions in turn, and a return before RunConversions means that no
// file has been converted. The three texts are read once, so that the checks, the count and the
// job share the same values.
void ProcessFilesForm::ProcessButton_Click()
{
    if (m_converting)
        return;
    const BatchMode mode = DecimalChosen() ? BatchMode::Decimal : BatchMode::Calibrated;
    const QString source = m_source->text();
    const QString destination = m_destination->text();
    const QString calFile = m_calFile->text();
    if (const std::optional<BatchInputProblem> problem =
            CheckBatchInputs(source, destination, calFile, mode)) {
        // The reason, if there is one, gets its own message ahead of the general one; the focus
        // then goes to the field at fault.
        if (!problem->reason.isEmpty())
            ShowErrorMessage(problem->reason);
        ShowErrorMessage(problem->message);
        QLineEdit* field = problem->field == BatchField::Source        ? m_source
                           : problem->field == BatchField::Destination ? m_destination
                                                                       : m_calFile;
        FocusField(field, problem->selectText);
        return;
    }

    // rows and names run in parallel: with list rows 2 and 5 selected, rows is {2, 5} and names[1]
    // is the text of row 5.
    QList<int> rows;
    QStringList names;
    BatchSelectionCount count;
    {
        const BusyPointer busy;
        for (int row = 0; row < m_list->count(); ++row) {
            if (m_list->item(row)->isSelected()) {
                rows << row;
                names << m_list->item(row)->text();
            }
        }
        count = CountBatchSelection(source, destination, names, mode);
    }
    if (count.selected == 0) {
        ShowErrorMessage(
            QStringLiteral("You must select some files from the list to specify those you wish to process."));
        return;
    }
    if (count.overwriting > 0) {
        // One question covers the whole selection, for example 2 outputs that exist among 5 files.
        // An answer other than Yes ends the command, so the files without an existing output are
        // not converted either.
        if (AskYesNoCancel(OverwriteQuestion(count.overwriting, count.selected), QStringLiteral("Overwrite"),
                           QString(), QStringLiteral("Cancel"), AnswerCancel, true, this) != AnswerYes)
            return;
    }

    // Owns the calibration while job.calibration merely points to it, so it must live until
    // RunConversions has returned. For decimal files it stays null.
    std::unique_ptr<CalibrationDataClass> calibration;
    if (mode == BatchMode::Calibrated) {
        OperationResult loaded;
        calibration = LoadBatchCalibration(calFile, loaded);
        // Comes before the null test, so that the result of a failed load is passed on for display
        // before the command ends.
        ShowResultMessage(loaded);
        if (!calibration)
            return;
    }
    if (!count.intoThemselves.isEmpty())
        ShowErrorMessage(IntoThemselvesMessage(count.intoThemselves, mode));

    BatchJob job;
    job.mode = mode;
    job.calibration = calibration.get();
    job.housekeeping = m_house->isChecked();
    QList<int> converted;
    // The three lists grow together, so one batch index means the same file in each. If rows 2, 5
    // and 7 are selected and the file of row 5 would be written onto itself, converted is {2, 7}
    // and batch index 1 stands for row 7.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (count.intoThemselves.contains(names[i]))
            continue;
        converted << rows[i];
        job.sources << AddBackslash(source) + names[i];
        job.outputs << BatchOutputPath(destination, names[i], mode);
    }
    ShowingErrors([&] { RunConversions(job, converted); });
}

// Runs the job and shows its progress and summary. rows must hold the list row of each job entry,
// in the same order.
void ProcessFilesForm::RunConversions(BatchJob& job, const QList<int>& rows)
{
    // Empty when each selected file would have been written onto itself; job.outputs.first() below
    // needs at least one entry.
    if (rows.isEmpty())
        return;
    // A fresh token for each batch, because one cancelled during an earlier batch would stop this
    // one too.
    m_stop = CancellationToken();
    m_result->clear();
    SetConverting(true);
    const QString caption = job.mode == BatchMode::Calibrated ? QStringLiteral("Saving Calibrated Data")
                                                              : QStringLiteral("Saving Decimal Data");
    ShowProgress(caption, job.outputs.first(), ConversionProgressMaximum, m_stop);
    // Remembers the last progress value, so that a change of file alters the path shown but not
    // the bar: at 40, the next file's path appears with the bar still at 40.
    int shown = 0;
    BatchEvents events;
    events.atFile = [&](int index) { SetProgress(shown, job.outputs.at(index)); };
    events.progress = [&](int value) { SetProgress(shown = value); };
    BatchTally tally;
    // The row numbers stay valid through the batch because ListFiles returns at once while
    // m_converting is set.
    events.finished = [&](int index, const BatchFileOutcome& outcome) {
        // Only a whole file leaves the selection, so after a stop the list
        // shows what remains.
        if (tally.Add(outcome, job.sources.at(index), job.outputs.at(index)) == BatchFileEnd::Converted)
            m_list->item(rows.at(index))->setSelected(false);
        if (!outcome.result.message.isEmpty())
            ShowErrorMessage(outcome.result.message);
    };
    // Its destructor runs on a normal return, after the summary is set, and also when an exception
    // leaves this method. The controls are thus unlocked before ShowingErrors in
    // ProcessButton_Click shows the error. The progress display goes first, since SetConverting
    // may close or raise the dialog.
    struct Finish {
        ProcessFilesForm* form;
        ~Finish()
        {
            HideProgress();
            form->SetConverting(false);
        }
    } finish{this};
    // A conversion function stored in m_convertFile takes the place of ConvertBatchFile.
    const JobFileConversion convertFile = m_convertFile ? m_convertFile : ConvertBatchFile;
    // The callbacks refer to job, tally and other locals by reference, so none of them may be
    // called after RunBatch has returned.
    RunBatch(
        int(rows.size()), m_threads,
        [&](int index, const CancellationToken& stop, const ConversionProgressSink& progress,
            const KeepStoppedOutput& keepStopped) {
            return convertFile(job, index, stop, progress, keepStopped);
        },
        m_stop, events);
    m_result->setText(tally.Summary());
}

void ProcessFilesForm::SetConverting(bool converting)
{
    // Set before the controls are touched, because ApplySameLocation and closeEvent, called
    // further down, test it. The Close button is left out of the list below so that it can stop a
    // running batch.
    m_converting = converting;
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_calibrated, m_decimal, m_house, m_calFile, m_browseCal, m_source, m_browseSource, m_pattern,
             m_list, m_filter, m_selectAll, m_selectNone, m_sameLocation, m_browseDestination, m_process,
             m_destination})
        control->setEnabled(!converting);
    // The loop has just enabled everything, so the two Apply methods must lock again what the
    // choices rule out: the calibration box for decimal files, and the destination when it follows
    // the source.
    if (!converting) {
        ApplyProcessOption();
        ApplySameLocation();
        if (m_closeWhenDone) {
            // Closing was asked for during the batch. closeEvent accepts it now that m_converting
            // is false, and the cleared flag cannot close the form after a later batch.
            m_closeWhenDone = false;
            close();
            return;
        }
        raise();
        // The activation brings ListFiles back into play; with unchanged inputs it keeps the list,
        // and the files not converted stay selected.
        activateWindow();
    }
}

// Shared by the Close button, reject() and a close event that arrives during a batch. While
// converting it just records the wish and returns, so closeEvent can call it without going round
// in a circle.
void ProcessFilesForm::CloseClicked()
{
    if (m_converting) {
        // The batch ends as Stop ends it; the dialog goes once it has.
        m_stop.Cancel();
        m_closeWhenDone = true;
        return;
    }
    close();
}

// Escape arrives here. It takes the same path as the Close button, because QDialog's own reject()
// knows nothing of a running batch.
void ProcessFilesForm::reject()
{
    CloseClicked();
}

void ProcessFilesForm::closeEvent(QCloseEvent* event)
{
    if (m_converting) {
        // The dialog has to stay while RunConversions is still using its members;
        // SetConverting(false) calls close() again afterwards.
        event->ignore();
        CloseClicked();
        return;
    }
    // An error while saving the settings is shown but does not keep the dialog open.
    ShowingErrors([this] { SaveFormSettings(this); });
    event->accept(); // QDialog's own handling would come back through reject()
}

bool ProcessFilesForm::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The base class handles the event first. Show gives the first listing after construction, and
    // activation picks up inputs that have changed since the last one.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        ListFiles();
    return handled;
}

bool ProcessFilesForm::eventFilter(QObject* watched, QEvent* event)
{
    // Typed text is listed once the user leaves the box, not letter by letter. The event is not
    // consumed, so the box still handles its loss of focus.
    if (event->type() == QEvent::FocusOut &&
        (watched == m_pattern || watched == m_pattern->lineEdit() || watched == m_calFile))
        ListFiles();
    // The filter also watches the pattern and calibration boxes, where a
    // letter is only a letter.
    if (qobject_cast<QAbstractButton*>(watched) && HandleAccessKeyPress(this, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

ProcessFilesForm* ShowProcessFilesForm(const QString& calFile, const QWidget* owner)
{
    // Becomes null when the closed dialog deletes itself, so the next call builds a new one. While
    // a form exists it is brought to the front as it is, and calFile and owner are not used.
    static QPointer<ProcessFilesForm> form;
    if (!form) {
        form = new ProcessFilesForm(calFile, owner);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
