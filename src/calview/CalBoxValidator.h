#pragma once
// Keeps out of a viewer box what its field cannot hold: a whole number beyond
// the field's width, a real number beyond single precision where the field
// is single, anything that reads as a number but not a finite one. Any other
// text may be typed (it stands for 0).

#include "calview/CalViewerBoxes.h"

#include <QValidator>

class CalBoxValidator : public QValidator {
    Q_OBJECT
public:
    CalBoxValidator(CalBoxForm form, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    CalBoxForm m_form;
};
