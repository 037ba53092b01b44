#pragma once
// What an operation that may fail came to, for the code that called it. Core
// code returns it and never shows anything itself; the edge (a form, the
// command line, the window code) shows the message through the user services
// (ShowResultMessage). It has the two parts every result of ours has, as
// ConversionResult and ResetResult do: a status and the text for the user.
//
//     const OperationResult saved = calibration.SaveAsFile(path);
//     ShowResultMessage(saved);
//     if (!saved)
//         return AnswerCancel;

#include <QString>

struct OperationResult {
    bool ok = true;
    // For the user: why it failed, or a notice about a success; "" when there
    // is nothing to say.
    QString message;

    explicit operator bool() const { return ok; }

    static OperationResult Failed(const QString& message) { return {false, message}; }
};
