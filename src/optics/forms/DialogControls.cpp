#include "optics/forms/DialogControls.h"

#include "util/forms/CentreOverOwner.h"
#include "util/forms/FormMetrics.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>

namespace {

// Selecting in the focus event itself would be undone by the mouse press that
// gave the focus, so the selection waits for the event loop.
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        }
        return false;
    }
};

} // namespace

QLineEdit* NewTextBox(QWidget* parent, const QString& objectName, int digits)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setFixedWidth(CharWidths(box, digits + 2)); // the frame and the margins take about two
    return box;
}

void SelectAllOnFocus(QLineEdit* box)
{
    box->installEventFilter(new SelectAllFilter(box));
}

void MakeFixedDialog(QDialog* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setSizeGripEnabled(false);
    if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void CentreOnOwner(QDialog* dialog, const QWidget* owner)
{
    CentreOverOwner(dialog, owner);
}

QLabel* NewCaption(const QString& richText, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(richText, parent);
    label->setTextFormat(Qt::RichText);
    label->setBuddy(buddy);
    return label;
}
