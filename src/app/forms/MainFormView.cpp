#include "app/forms/MainFormView.h"

#include "app/forms/MainForm.h"
#include "instrument/WindowContext.h"
#include "windowregistry/MainWindowSlots.h"

MainFormView::MainFormView(MainForm& form) : m_form(form)
{
    Window(m_form.FormIndex()).SetView(this);
}

MainFormView::~MainFormView()
{
    // A newer window of the slot may have set its own view meanwhile.
    WindowContext& window = Window(m_form.FormIndex());
    if (&window.View() == this)
        window.SetView(nullptr);
}

QObject* MainFormView::DialogOwner()
{
    return &m_form;
}

bool MainFormView::IsInFront()
{
    return ActiveMainFormIndex() == m_form.FormIndex();
}
