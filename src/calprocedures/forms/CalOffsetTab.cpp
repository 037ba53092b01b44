/*
 * Puts the dark-offset form into a page without margins, so its own layout fills the tab, and
 * passes that form's grid on to callers.
 */
#include "calprocedures/forms/CalOffsetTab.h"

#include "calprocedures/forms/CalMasterForm.h"
#include "calprocedures/forms/OffsetTabForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

CalOffsetTab::CalOffsetTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent)
{
    m_form = new OffsetTabForm(dialog.Session(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
}

QTableWidget* CalOffsetTab::OffsetGrid() const
{
    return m_form->OffsetGrid();
}
