/*
 * Plays the user's part in dialogs for a test. Each call from the program is first recorded, then
 * answered from the front of the matching queue, and an empty queue means the default answer or a
 * cancelled dialog. The constructor installs the object and keeps the services it replaced, which
 * the destructor puts back, so nested fakes must end in reverse order. Progress calls share a step
 * counter and a kept token, through which a scripted Stop reaches the running work.
 */
#include "support/FakeUserServices.h"

FakeUserServices::FakeUserServices() : m_previous(InstallUserServices(this)) {}

FakeUserServices::~FakeUserServices()
{
    InstallUserServices(m_previous);
}

void FakeUserServices::QueueAnswers(std::initializer_list<int> answers)
{
    for (int answer : answers)
        m_answers.enqueue(answer);
}

void FakeUserServices::QueueFolders(const QStringList& folders)
{
    for (const QString& folder : folders)
        m_folders.enqueue(folder);
}

void FakeUserServices::QueueColors(std::initializer_list<std::optional<QColor>> colors)
{
    for (const auto& color : colors)
        m_colors.enqueue(color);
}

void FakeUserServices::QueueFilesToOpen(const QStringList& files)
{
    for (const QString& file : files)
        m_files.enqueue(file);
}

void FakeUserServices::QueueFilesToSave(const QStringList& files)
{
    // Index 0 means that no file type was picked, so RunFileDialog keeps the one in the request.
    for (const QString& file : files)
        m_filesToSave.enqueue({file, 0});
}

void FakeUserServices::QueueFileToSave(const QString& file, int filterIndex)
{
    m_filesToSave.enqueue({file, filterIndex});
}

void FakeUserServices::PressStopAtProgressStep(int step)
{
    m_stopAtStep = step;
}

void FakeUserServices::PressStopAtProgressMessage(const QString& message)
{
    m_stopAtMessage = message;
}

QStringList FakeUserServices::questionTexts() const
{
    QStringList texts;
    for (const Question& question : m_questions)
        texts << question.text;
    return texts;
}

// Clears only what was recorded. Queued answers, the callbacks, the Stop settings, the step count
// and the progress visibility stay, so a test can call it between two phases of one script.
void FakeUserServices::ClearRecords()
{
    m_messages.clear();
    m_questions.clear();
    m_progress.clear();
    m_opened.clear();
    m_folderStarts.clear();
    m_colorRequests.clear();
    m_fileRequests.clear();
    m_saveRequests.clear();
    m_beeps = 0;
}

void FakeUserServices::ShowErrorMessage(const QString& text)
{
    // Recorded before the callback, which therefore finds this message last in messages().
    m_messages << text;
    if (m_onMessage)
        m_onMessage(text);
}

int FakeUserServices::AskYesNoCancel(const QString& text, const QString& firstCaption,
                                     const QString& secondCaption, const QString& thirdCaption,
                                     int defaultAnswer, bool centreOnOwner, QObject* owner)
{
    m_questions.push_back(
        {text, {firstCaption, secondCaption, thirdCaption}, defaultAnswer, centreOnOwner, owner});
    // Runs before the queue is read, so the callback can still queue the answer to this very
    // question.
    if (m_onQuestion)
        m_onQuestion(text);
    int answer = m_answers.isEmpty() ? defaultAnswer : m_answers.dequeue();
    if (answer == AnswerClosed)
        answer = AnswerCancel; // the box closed: as its third button
    DialogAnswer = answer;     // as the real box's buttons do
    return answer;
}

int FakeUserServices::AskYesNoCancelOrClose(const QString& text, const QString& firstCaption,
                                            const QString& secondCaption, const QString& thirdCaption,
                                            int defaultAnswer, QObject* owner)
{
    // The final true sets closeTold. Unlike AskYesNoCancel, this call returns a queued
    // AnswerClosed unchanged and does not run the question callback.
    m_questions.push_back(
        {text, {firstCaption, secondCaption, thirdCaption}, defaultAnswer, false, owner, true});
    const int answer = m_answers.isEmpty() ? defaultAnswer : m_answers.dequeue();
    DialogAnswer = answer;
    return answer;
}

void FakeUserServices::ShowProgress(const QString& caption, const QString& message, int maximum,
                                    const CancellationToken& stop)
{
    m_progress.push_back({ProgressCall::Show, caption, message, maximum});
    m_progressVisible = true;
    // Steps count afresh from each ShowProgress, and Stop then acts on the token given here
    // instead of the earlier one.
    m_stepsSinceShow = 0;
    m_stop = stop;
}

void FakeUserServices::SetProgress(int value, const QString& message)
{
    m_progress.push_back({ProgressCall::Set, QString(), message, value});
    // The count rises before it is compared, so a step of 3 stops at the third call, and 0 never
    // matches. The isEmpty test is needed because an empty message, which keeps the line shown,
    // would otherwise equal the unset m_stopAtMessage and cancel at once.
    if (++m_stepsSinceShow == m_stopAtStep || (!m_stopAtMessage.isEmpty() && message == m_stopAtMessage))
        m_stop.Cancel();
}

void FakeUserServices::HideProgress()
{
    m_progress.push_back({ProgressCall::Hide, QString(), QString(), 0});
    m_progressVisible = false;
}

bool FakeUserServices::ShellOpen(const QString& target, QObject*)
{
    m_opened << target;
    return m_shellOpens;
}

QString FakeUserServices::BrowseForFolder(const QString& startFolder, QObject*)
{
    m_folderStarts << startFolder;
    return m_folders.isEmpty() ? QString() : m_folders.dequeue();
}

bool FakeUserServices::SelectColor(const ColorRequest& request, QColor& chosen)
{
    m_colorRequests.push_back(request);
    if (m_colors.isEmpty())
        return false;
    // A queued nullopt is used up and cancels, leaving chosen untouched. An invalid QColor is
    // still a value, so it is handed over with true.
    const std::optional<QColor> answer = m_colors.dequeue();
    if (!answer)
        return false;
    chosen = *answer;
    return true;
}

QString FakeUserServices::ChooseFileToOpen(const QString& title, const QString& startFolder,
                                           const QString& proposedName, const QStringList& filters, QObject*)
{
    m_fileRequests.push_back({title, startFolder, proposedName, filters});
    // Takes from the same queue as RunFileDialog when that opens a file, so queued files are used
    // in call order whichever dialog asks.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString FakeUserServices::ChooseFileToSave(const QString& title, const QString& startFolder,
                                           const QString& proposedName, const QStringList& filters, QObject*)
{
    m_saveRequests.push_back({title, startFolder, proposedName, filters});
    // Only the path is returned; a file type queued with it is dropped, as this dialog has no way
    // to report one.
    return m_filesToSave.isEmpty() ? QString() : m_filesToSave.dequeue().path;
}

bool FakeUserServices::RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject*)
{
    // The record keeps the filter descriptions only, so both kinds of file dialog can be compared
    // in the same form.
    FileRequest record{request.title, request.startFolder, request.proposedName, {}, request.filterIndex};
    for (const FileDialogFilter& filter : request.filters)
        record.filters << filter.description;
    FileDialogChoice next;
    if (request.save) {
        m_saveRequests.push_back(record);
        if (!m_filesToSave.isEmpty())
            next = m_filesToSave.dequeue();
    } else {
        m_fileRequests.push_back(record);
        if (!m_files.isEmpty())
            next.path = m_files.dequeue();
    }
    // An empty path, queued or because the queue ran out, is a cancel: choice stays as the caller
    // passed it.
    if (next.path.isEmpty())
        return false;
    choice.path = next.path;
    // With request.filterIndex 2, a queued 0 gives 2 and a queued 3 gives 3.
    choice.filterIndex = next.filterIndex != 0 ? next.filterIndex : request.filterIndex;
    return true;
}
