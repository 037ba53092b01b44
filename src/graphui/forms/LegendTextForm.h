#pragma once
// "Legend Text": asks for the text that names a captured spectrum in the
// chart's legend. A fresh dialog serves every capture; OK accepts the text,
// Cancel and the close box do not.

#include <QDialog>

class QLineEdit;

class LegendTextForm : public QDialog {
    Q_OBJECT
public:
    // The text box starts with the proposal, all of it selected.
    explicit LegendTextForm(const QString& proposal, QWidget* parent = nullptr);

    QString Text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_text;
};
