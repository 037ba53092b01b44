/*
 * Puts the mu form into a page without margins, hands out that form's grid, and on arrival moves
 * the grid's current cell to column 0 of its row.
 */
#include "calprocedures/forms/CalMuTab.h"

#include "calprocedures/forms/CalMasterForm.h"
#include "calprocedures/forms/MuTabForm.h"

#include <QTableWidget>
#include <QVBoxLayout>

CalMuTab::CalMuTab(CalMasterForm& dialog, QWidget* parent) : QWidget(parent)
{
    m_form = new MuTabForm(dialog.Session(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
}

QTableWidget* CalMuTab::MuGrid() const
{
    return m_form->MuGrid();
}

void CalMuTab::Arrive()
{
    MuGrid()->setCurrentCell(MuGrid()->currentRow(), 0);
}
