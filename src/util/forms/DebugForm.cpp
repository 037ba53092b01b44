#include "util/forms/DebugForm.h"

#include "util/forms/Twips.h"

#include <QLabel>
#include <QPushButton>

DebugForm::DebugForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DebugForm"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(Twips(4890), Twips(6150));

    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("Command1"));
    clear->setGeometry(Twips(120), Twips(120), Twips(1095), Twips(375));

    m_label = new QLabel(QStringLiteral("Label1"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->move(Twips(120), Twips(600));
    connect(clear, &QPushButton::clicked, m_label, &QLabel::clear);
}

void DebugForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window smaller than the label's corner leaves the label empty-sized.
    m_label->resize(std::max(0, width() - m_label->x()), std::max(0, height() - m_label->y()));
}
