#pragma once
// The notice shown when a log file could not be copied to where the user
// wanted it: it says what went wrong and offers to open the temporary folder,
// where the unsaved data wait. The same notice, with a caption of its own,
// tells of other data waiting there.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class SaveErrorAlert : public QDialog {
    Q_OBJECT
public:
    // The "Open Temp Folder" button is shown only when tempFolder exists.
    SaveErrorAlert(const QString& message, const QString& tempFolder, QWidget* parent = nullptr,
                   const QString& caption = QStringLiteral("Save File Error"));

private:
    void OpenTempFolder();

    QString m_tempFolder;
    QLabel* m_message;
    QPushButton* m_openFolder;
    QPushButton* m_ok;
};

// Shows the notice modally with the program's temporary folder.
void ShowSaveErrorAlert(const QString& message, QWidget* owner);
// Shows the notice modally under another caption, for data waiting in folder.
void ShowTempFolderNotice(const QString& caption, const QString& message, const QString& folder,
                          QWidget* owner);
