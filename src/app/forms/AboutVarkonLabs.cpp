/*
 * Builds and runs one modeless about box, held in a pointer shared by the functions that show,
 * find and unload it. The constructor makes the labels, then puts an event filter on the box and
 * its children, so key presses and link clicks arrive in eventFilter whichever control gets them.
 * Refresh fills the changing labels at construction and on activation, which also replaces the
 * diagnostic text that a modifier key puts in the temporary folder label.
 */
#include "app/forms/AboutVarkonLabs.h"

#include "app/AboutBoxTexts.h"
#include "app/AppGlobals.h"
#include "app/Startup.h"
#include "util/ProgramFolders.h"
#include "util/UserServices.h"
#include "util/forms/FormMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Becomes null by itself when the box is destroyed, so closing from the title bar leaves no
// dangling pointer.
QPointer<AboutVarkonLabs> TheAboutBox;

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Only looks like a link: the label carries no link target, and eventFilter decides by the label
// clicked what opens.
QLabel* NewLink(QWidget* parent, const QString& name)
{
    QLabel* link = NewLabel(parent, name);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setForegroundRole(QPalette::Link);
    link->setCursor(Qt::PointingHandCursor);
    link->setWordWrap(true);
    return link;
}

// The program's mark: a sensor's light beam crossing the waves of the sea.
QPixmap DrawLogo(int side)
{
    // The pixmap gets more pixels on a scaled screen but keeps its logical size: side 64 at ratio
    // 1.5 gives 96 pixels, drawn as 64 units.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap picture(int(side * ratio), int(side * ratio));
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 64-unit square; at side 32 the scale is 0.5 and the
    // circle from 2 to 62 covers 1 to 31.
    p.scale(side / 64.0, side / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x4e, 0x89));
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawPolygon(QPolygonF({QPointF(14, 16), QPointF(50, 28), QPointF(50, 36), QPointF(14, 24)}));
    p.setPen(QPen(QColor(0xd8, 0xec, 0xf8), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (qreal y : {40.0, 49.0}) {
        QPainterPath wave;
        wave.moveTo(10, y);
        // The two curves join smoothly at x 32, because the points around the join lie on one
        // line: for y 40 they are (24, 46), (32, 40) and (40, 34).
        wave.cubicTo(18, y - 6, 24, y + 6, 32, y);
        wave.cubicTo(40, y - 6, 46, y + 6, 54, y);
        p.drawPath(wave);
    }
    return picture;
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

AboutVarkonLabs::AboutVarkonLabs(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutVarkonLabs"));
    setWindowTitle(QStringLiteral("About Keldavine"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* logo = NewLabel(this, QStringLiteral("Image1"));
    logo->setPixmap(DrawLogo(TextLines(logo, 4)));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("Command1"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &AboutVarkonLabs::Unload);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_close);

    auto* columns = new QHBoxLayout;
    columns->addWidget(logo, 0, Qt::AlignTop);
    columns->addSpacing(CharWidths(this, 2));
    columns->addWidget(BuildTextColumn(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow);
    // The dialog follows its content's size hint, so a longer text can make it grow while the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The keys reach the box before its controls, and clicks on the links.
    installEventFilter(this);
    // Runs after the controls are built, as findChildren sees only those that exist now; a control
    // added later would miss the filter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    Refresh();
}

// Sets the label members that Refresh and eventFilter use, so it has to run before Refresh.
QWidget* AboutVarkonLabs::BuildTextColumn()
{
    auto* column = new QWidget(this);
    const int width = CharWidths(column, 48);
    QLabel* name = NewLabel(column, QStringLiteral("Label2_2"), QStringLiteral("Keldavine"));
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 2);
    name->setFont(big);
    QLabel* maker = NewLabel(column, QStringLiteral("Label2_1"), QString::fromUtf8(ProgramMakerName));
    m_version = NewLink(column, QStringLiteral("VersionLabel"));
    m_webLink = NewLink(column, QStringLiteral("WebLinkBox"));
    m_webLink->setText(QString::fromUtf8(ProgramWebAddress));
    QLabel* appCaption = NewLabel(column, QStringLiteral("Label1"), QStringLiteral("Application Directory:"));
    m_appDir = NewLink(column, QStringLiteral("AppDirLabel"));
    QLabel* tempCaption =
        NewLabel(column, QStringLiteral("Label4"), QStringLiteral("Temporary Data Directory:"));
    m_tempDir = NewLink(column, QStringLiteral("TempDirLabel"));
    QLabel* rights = NewLabel(column, QStringLiteral("Label3"), QString::fromUtf8(ProgramRightsNotice));
    rights->setWordWrap(true);
    // A fixed width lets long texts wrap instead of widening the box.
    for (QLabel* wrapped : {m_appDir, m_tempDir, rights})
        wrapped->setFixedWidth(width);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(name);
    layout->addWidget(maker);
    layout->addWidget(m_version);
    layout->addWidget(m_webLink);
    layout->addSpacing(layout->spacing() * 2);
    layout->addWidget(appCaption);
    layout->addWidget(m_appDir);
    layout->addWidget(tempCaption);
    layout->addWidget(m_tempDir);
    layout->addSpacing(layout->spacing() * 2);
    layout->addWidget(rights);
    return column;
}

void AboutVarkonLabs::Refresh()
{
    m_version->setText(AboutVersionText());
    m_appDir->setText(AboutAppDirText());
    m_tempDir->setText(AboutTempDirText(InstanceNumber));
}

bool AboutVarkonLabs::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Refresh();
    return QDialog::event(event);
}

bool AboutVarkonLabs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return KeyPressed(static_cast<QKeyEvent*>(event));
    // The type is tested first, since the cast holds only for a mouse event.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    if (watched == m_version) {
        ShowResultMessage(ShowReleaseNotes());
        Unload();
    } else if (watched == m_webLink) {
        ShellOpen(QString::fromUtf8(ProgramWebAddress), this);
        Unload();
    } else if (watched == m_appDir) {
        // This link leaves the box open, unlike the other three.
        ShellOpenFolder(GetAppPath(), this);
    } else if (watched == m_tempDir) {
        ShellOpenFolder(GetTempFolder(), this);
        Unload();
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}

bool AboutVarkonLabs::KeyPressed(const QKeyEvent* event)
{
    // Meta and keypad flags are not in the mask, so Enter on the keypad still presses Close.
    const Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Tested before Escape, so Shift+Escape shows the diagnostic text instead of closing.
    // IsModifierKey covers a modifier pressed alone.
    if ((event->modifiers() & held) || IsModifierKey(event->key())) {
        m_tempDir->setText(AboutDiagnosticText(PrevInstance));
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    return false; // Enter and Space still press Close
}

void AboutVarkonLabs::Unload()
{
    // WA_DeleteOnClose deletes the box only later, from the event loop, so the pointer is cleared
    // now; otherwise ShowAboutBox could return a box about to go.
    if (TheAboutBox == this)
        TheAboutBox = nullptr; // the next About shows a new box
    hide();
    close();
}

AboutVarkonLabs* ShowAboutBox(QWidget* owner)
{
    // The owner matters only when a box is made; one already open keeps its parent.
    if (!TheAboutBox)
        TheAboutBox = new AboutVarkonLabs(owner);
    TheAboutBox->show();
    TheAboutBox->raise();
    TheAboutBox->activateWindow();
    return TheAboutBox;
}

AboutVarkonLabs* OpenAboutBox()
{
    return TheAboutBox;
}

void UnloadAboutBox()
{
    // Deletes at once rather than through close(); the QPointer then reads null, so a second call
    // does nothing.
    if (TheAboutBox)
        delete TheAboutBox;
}
