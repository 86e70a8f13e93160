#pragma once

#include <QWidget>

class QLabel;

// What a record list shows while it has no records: a fixed line, a line
// naming what is missing (nothingLabel, from oeObjectName) and the help text
// of the list's action (helpDisplay, from helpString, shown as plain text),
// over a background with a rule between them.
//
// oeObjectName stands for the placeholder's "objectName" member, a name that
// QObject already uses for the object's identifier.
class EmptyListIndicator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString oeObjectName READ oeObjectName WRITE setOeObjectName NOTIFY oeObjectNameChanged)
    Q_PROPERTY(QString helpString READ helpString WRITE setHelpString NOTIFY helpStringChanged)

public:
    static constexpr const char* className = "co.velmarik.components::EmptyListIndicator";

    explicit EmptyListIndicator(QWidget* parent = nullptr);
    ~EmptyListIndicator() override;

    // What the list would hold (a menu's name); "" at first.
    QString oeObjectName() const { return m_objectName; }
    void setOeObjectName(const QString& name);
    // The action's help, which servers write as HTML; "" at first.
    QString helpString() const { return m_helpString; }
    void setHelpString(const QString& help);

    QLabel* fixedLabel() const { return m_fixedLabel; }
    QLabel* nothingLabel() const { return m_nothingLabel; }
    QLabel* helpDisplay() const { return m_helpDisplay; }

    // The text of a help string as it is shown: markup removed, blank lines
    // and surrounding blanks trimmed.
    static QString plainHelp(const QString& help);

Q_SIGNALS:
    void oeObjectNameChanged();
    void helpStringChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTexts();

    QString m_objectName;
    QString m_helpString;
    QLabel* m_fixedLabel;
    QLabel* m_nothingLabel;
    QWidget* m_rule;
    QLabel* m_helpDisplay;
};
