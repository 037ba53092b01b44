#pragma once
// The batch dialog "Process Raw Data Files": converts the selected raw files
// of one folder into calibrated data files with one calibration file, or into
// decimal files, in a destination folder. It is modeless: the main windows
// and their ticks run on while it is open and while it converts. Files that
// have been converted are deselected, so after a stop the list shows what
// remains.

#include "filecommands/BatchConversion.h"
#include "filecommands/BatchListing.h"
#include "util/CancellationToken.h"

#include <QDialog>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class ProcessFilesForm : public QDialog {
    Q_OBJECT
public:
    // The calibration file box starts with calFile (the calibration file of
    // the window the dialog is opened from).
    // It opens centred over owner (over the screen without one) until it
    // has a stored place.
    explicit ProcessFilesForm(const QString& calFile, const QWidget* owner = nullptr);
    ~ProcessFilesForm() override;

    // The Process action: checks the inputs, asks before replacing files and
    // converts every selected file; returns when the batch has ended.
    void ProcessButton_Click();
    // Reads the folder again when an input of the listing changed since the
    // last listing.
    void ListFiles();
    // Worker threads for the conversions; the default is one per core.
    void SetThreadCount(int threads) { m_threads = threads; }
    // How each file is converted; the default is ConvertBatchFile. Tests put
    // a conversion in between that stops the batch at a chosen line.
    void SetFileConversion(JobFileConversion conversion) { m_convertFile = std::move(conversion); }

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadInitialValues(const QString& calFile);
    void ApplyProcessOption();
    void ApplySameLocation();
    void SourceChanged();
    void BrowseSource();
    void BrowseDestination();
    void BrowseCalFile();
    void CloseClicked();
    void SetConverting(bool converting);
    void FocusField(QLineEdit* field, bool selectText);
    bool DecimalChosen() const;
    BatchListingInputs ListingInputs() const;
    void RunConversions(BatchJob& job, const QList<int>& rows);

    QRadioButton* m_calibrated;
    QRadioButton* m_decimal;
    QCheckBox* m_house;
    QLineEdit* m_calFile;
    QPushButton* m_browseCal;
    QLineEdit* m_source;
    QPushButton* m_browseSource;
    QComboBox* m_pattern;
    QListWidget* m_list;
    QCheckBox* m_filter;
    QPushButton* m_selectAll;
    QPushButton* m_selectNone;
    QLineEdit* m_destination;
    QCheckBox* m_sameLocation;
    QPushButton* m_browseDestination;
    QPushButton* m_process;
    QLabel* m_result; // what the last batch came to
    QPushButton* m_close;

    std::optional<BatchListingInputs> m_listed; // the inputs of the last listing
    bool m_loading = true;
    bool m_converting = false;
    bool m_closeWhenDone = false;
    int m_threads;
    JobFileConversion m_convertFile;
    CancellationToken m_stop;
};

// Shows the one batch dialog, making it when there is none (its calibration
// file box then starting with calFile), and brings it to the front.
ProcessFilesForm* ShowProcessFilesForm(const QString& calFile, const QWidget* owner = nullptr);
