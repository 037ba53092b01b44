#pragma once
// The windows behind the user services: the message box, the question box,
// the progress window, the folder browser and the colour chooser. Installed at
// start-up for as long as the application object lives.

#include "util/UserServices.h"

#include <memory>

class ErrorForm;
class ProgressForm;

class QtUserServices final : public UserServices {
public:
    QtUserServices();
    ~QtUserServices() override;
    QtUserServices(const QtUserServices&) = delete;
    QtUserServices& operator=(const QtUserServices&) = delete;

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
    QString BrowseForFolder(const QString& startFolder, QObject* owner) override;
    bool SelectColor(const ColorRequest& request, QColor& chosen) override;
    void Beep() override;
    QString ChooseFileToOpen(const QString& title, const QString& startFolder, const QString& proposedName,
                             const QStringList& filters, QObject* owner) override;
    QString ChooseFileToSave(const QString& title, const QString& startFolder, const QString& proposedName,
                             const QStringList& filters, QObject* owner) override;
    bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice& choice, QObject* owner) override;

    // The loaded windows, for tests; nullptr until first used.
    ErrorForm* errorForm() const { return m_errorForm.get(); }
    ProgressForm* progressForm() const { return m_progressForm.get(); }

private:
    std::unique_ptr<ErrorForm> m_errorForm;
    std::unique_ptr<ProgressForm> m_progressForm;
};
