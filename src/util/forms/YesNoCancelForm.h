#pragma once
// The question box: up to three buttons whose captions the caller chooses.
// A new box is made for every question, so nothing of one question's size or
// captions survives into the next.

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class YesNoCancelForm : public QDialog {
    Q_OBJECT
public:
    explicit YesNoCancelForm(QWidget* parent = nullptr);

    // What Esc or closing the box answers, for a question that tells that
    // from its third button (AnswerClosed); -1 unless set.
    void SetCloseAnswer(int answer) { m_closeAnswer = answer; }

    // Shows the question modally and returns 1, 0 or -1 (the third button,
    // Esc, or the box closed without a button; see SetCloseAnswer). An empty
    // caption hides its button; the others get their first letter as access
    // key.
    int Ask(const QString& text, const QString& firstCaption, const QString& secondCaption,
            const QString& thirdCaption, int defaultAnswer, bool centreOnOwner, QWidget* owner);

    // Everything Ask does up to showing the box.
    void Prepare(const QString& text, const QString& firstCaption, const QString& secondCaption,
                 const QString& thirdCaption, int defaultAnswer, bool centreOnOwner, QWidget* owner);
    int Answer() const { return m_answer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetCaption(QPushButton* button, const QString& caption);
    void Place();
    void Press(int answer);

    QLabel* m_infoIcon;
    QLabel* m_questionIcon;
    QLabel* m_text;
    QPushButton* m_yes;
    QPushButton* m_no;
    QPushButton* m_cancel;
    QPushButton* m_focusButton = nullptr;
    int m_answer = -1;
    int m_closeAnswer = -1;
    bool m_centreOnOwner = false;
    QPointer<QWidget> m_owner;
};
