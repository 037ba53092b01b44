/*
 * Fills the tab with one GainTabForm working on the dialog's session, and forwards GainGrid to it.
 */
#include "calprocedures/forms/CalGainTab.h"

#include "calprocedures/forms/CalMasterForm.h"
#include "calprocedures/forms/GainTabForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

CalGainTab::CalGainTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent)
{
    // The tab is the form's Qt parent and deletes it.
    m_form = new GainTabForm(dialog.Session(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
}

QTableWidget* CalGainTab::GainGrid() const
{
    return m_form->GainGrid();
}
