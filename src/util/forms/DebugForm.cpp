#include "util/forms/DebugForm.h"

#include "util/forms/FormMetrics.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

DebugForm::DebugForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DebugForm"));
    setWindowTitle(QStringLiteral("Form1"));

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("Command1"));

    m_label = new QLabel(QStringLiteral("Label1"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    // Whatever it is given to show, the label takes the room the window has
    // and never makes the window grow.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(clear, &QPushButton::clicked, m_label, &QLabel::clear);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(clear);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow);
    layout->addWidget(m_label, 1);
    // The label fills the window to its right and bottom edges.
    const int left = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    const int top = style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    layout->setContentsMargins(left, top, 0, 0);
    resize(CharWidths(this, 55), TextLines(this, 25));
}
