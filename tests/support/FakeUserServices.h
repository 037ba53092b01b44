#pragma once
// A scripted stand-in for the person in front of the screen. While it lives it
// is the installed UserServices: it records every message, question, progress
// call, beep, shell open and folder, file or colour request, and answers from
// queues the test fills beforehand.
//
//     FakeUserServices user;
//     user.QueueAnswers({AnswerNo});
//     RunSomething();
//     EXPECT_EQ(user.messages(), QStringList{"File not found."});

#include "util/UserServices.h"

#include <QColor>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class FakeUserServices final : public UserServices {
public:
    struct Question {
        QString text;
        QStringList captions; // first, second, third; "" for a hidden button
        int defaultAnswer = AnswerCancel;
        bool centreOnOwner = false;
        QObject* owner = nullptr;
        bool closeTold = false; // closing the box is not the third button (AskYesNoCancelOrClose)
    };

    struct FileRequest {
        QString title;
        QString startFolder;
        QString proposedName;
        QStringList filters; // the descriptions, in order
        int filterIndex = 0; // the file type selected as the dialog opens (RunFileDialog only)
    };

    struct ProgressCall {
        enum Kind { Show, Set, Hide };
        Kind kind = Show;
        QString caption; // Show only
        QString message; // as passed; empty in a Set keeps the line shown
        int value = 0;   // maximum for Show, value for Set
    };

    FakeUserServices();
    ~FakeUserServices() override;
    FakeUserServices(const FakeUserServices&) = delete;
    FakeUserServices& operator=(const FakeUserServices&) = delete;

    // Answers for the coming questions, in order; once they run out each
    // question takes its default answer. AnswerClosed closes the box without
    // a button, which an ordinary question reads as AnswerCancel.
    void QueueAnswers(std::initializer_list<int> answers);
    // Folders the folder browser returns, in order; "" or none left = cancelled.
    void QueueFolders(const QStringList& folders);
    // Colours the chooser returns, in order: an invalid QColor is "Auto",
    // std::nullopt (or none left) is Cancel.
    void QueueColors(std::initializer_list<std::optional<QColor>> colors);
    // Files the open-file dialog returns, in order; "" or none left = cancelled.
    void QueueFilesToOpen(const QStringList& files);
    // Files the save-file dialog returns, in order; "" or none left = cancelled.
    void QueueFilesToSave(const QStringList& files);
    // A file the save dialog (RunFileDialog) returns with the file type the
    // user selected; 0 keeps the one the dialog opened with. Shares the queue
    // of QueueFilesToSave, so the two can be mixed.
    void QueueFileToSave(const QString& file, int filterIndex);
    // Whether the desktop opens what ShellOpen is given (it does unless told
    // otherwise); every target is recorded either way.
    void SetShellOpens(bool opens) { m_shellOpens = opens; }
    // Presses Stop (cancels the token of the last ShowProgress) during the
    // given SetProgress call, counted from 1 since that ShowProgress; 0 never.
    void PressStopAtProgressStep(int step);
    // Presses Stop during the first SetProgress call that shows this message.
    void PressStopAtProgressMessage(const QString& message);
    // Runs with each message as it is shown, while the program waits for
    // the user to read it: the test looks at what the program shows then.
    void OnMessage(std::function<void(const QString&)> look) { m_onMessage = std::move(look); }
    // Runs with each question (AskYesNoCancel) as it is asked, before it is
    // answered: what happens while the box is open.
    void OnQuestion(std::function<void(const QString&)> meanwhile) { m_onQuestion = std::move(meanwhile); }

    const QStringList& messages() const { return m_messages; }
    const std::vector<Question>& questions() const { return m_questions; }
    QStringList questionTexts() const;
    const std::vector<ProgressCall>& progressCalls() const { return m_progress; }
    bool progressVisible() const { return m_progressVisible; }
    const QStringList& openedTargets() const { return m_opened; }
    const QStringList& folderStarts() const { return m_folderStarts; }
    const std::vector<ColorRequest>& colorRequests() const { return m_colorRequests; }
    const std::vector<FileRequest>& fileRequests() const { return m_fileRequests; }
    const std::vector<FileRequest>& saveRequests() const { return m_saveRequests; }
    int beeps() const { return m_beeps; }
    void ClearRecords();

    void ShowErrorMessage(const QString& text) override;
    int AskYesNoCancel(const QString& text, const QString& firstCaption, const QString& secondCaption,
                       const QString& thirdCaption, int defaultAnswer, bool centreOnOwner,
                       QObject* owner) override;
    int AskYesNoCancelOrClose(const QString& text, const QString& firstCaption, const QString& secondCaption,
                              const QString& thirdCaption, int defaultAnswer, QObject* owner) override;
    void ShowProgress(const QString& caption, const QString& message, int maximum,
                      const CancellationToken& stop) override;
    void SetProgress(int value, const QString& message) override;
    void HideProgress() override;
    bool ShellOpen(const QString& target, QObject* owner) override;
    QString BrowseForFolder(const QString& startFolder, QObject* owner) override;
    bool SelectColor(const ColorRequest& request, QColor& chosen) override;
    void Beep() override { ++m_beeps; }
    QString ChooseFileToOpen(const QString& title, const QString& startFolder, const QString& proposedName,
                             const QStringList& filters, QObject* owner) override;
    QString ChooseFileToSave(const QString& title, const QString& startFolder, const QString& proposedName,
                             const QStringList& filters, QObject* owner) override;
    // Takes the next file of the open or save queue; the file type stays
    // the one the dialog opened with unless the queued choice names one.
    bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject* owner) override;

private:
    UserServices* m_previous = nullptr;
    QQueue<int> m_answers;
    QQueue<QString> m_folders;
    QQueue<std::optional<QColor>> m_colors;
    QQueue<QString> m_files;
    QQueue<FileDialogChoice> m_filesToSave;
    bool m_shellOpens = true;
    int m_stopAtStep = 0;
    QString m_stopAtMessage;
    int m_stepsSinceShow = 0;
    CancellationToken m_stop;
    bool m_progressVisible = false;
    std::function<void(const QString&)> m_onMessage;
    std::function<void(const QString&)> m_onQuestion;

    QStringList m_messages;
    std::vector<Question> m_questions;
    std::vector<ProgressCall> m_progress;
    QStringList m_opened;
    QStringList m_folderStarts;
    std::vector<ColorRequest> m_colorRequests;
    std::vector<FileRequest> m_fileRequests;
    std::vector<FileRequest> m_saveRequests;
    int m_beeps = 0;
};
