/*
 * Accepts just the text ReadCalBox gives a value for; blank text passes as 0.
 */
#include "calview/CalBoxValidator.h"

CalBoxValidator::CalBoxValidator(CalBoxForm form, QObject* parent) : QValidator(parent), m_form(form) {}

QValidator::State CalBoxValidator::validate(QString& input, int&) const
{
    return ReadCalBox(m_form, input) ? Acceptable : Invalid;
}
