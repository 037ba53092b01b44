/*
 * A small prompt for one line of text. The constructor builds the label, the text box and the two
 * buttons as children of the dialog; the caller runs exec() and, when it returns Accepted, reads
 * the line with Text(), which asks the box itself and so needs the dialog to be still alive.
 */
#include "graphui/forms/LegendTextForm.h"

#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LegendTextForm::LegendTextForm(const QString& proposal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("LegendTextForm"));
    setWindowTitle(QStringLiteral("Legend Text"));
    setWindowIcon(QApplication::windowIcon());

    auto* label = new QLabel(QStringLiteral("Text to identify the captured trace in the legend:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_text = new QLineEdit(proposal, this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setMinimumWidth(CharWidths(m_text, 50));
    label->setBuddy(m_text);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    // The layout dictates the window's size, so the dialog is as wide as its contents ask, the
    // 50-character text box among them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString LegendTextForm::Text() const
{
    return m_text->text();
}

void LegendTextForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With the proposal selected, the first key typed replaces it whole; the box must have the
    // focus for that key to reach it.
    m_text->selectAll();
    m_text->setFocus();
}
