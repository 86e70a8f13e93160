#pragma once

#include "components/callouts/MobileCalloutBase.h"

#include <QJsonArray>

class CancelButton;
class OKButton;
class QLabel;
class QListWidget;

// The list editor of the selection widget: the prompt, the hint, a
// one-column list (`list`) with one row per [key, label] pair of
// `selection`, labelled by the pair's label, and OK/Cancel.
//
// A tap on a row closes the pop-up at once with commit and that row's pair
// (a QJsonArray) as close data. OK closes it with commit and the selected
// row's pair; with no row selected OK is a cancel. Cancel and a press
// outside close it without commit. Setting `selection` rebuilds the list
// with no row selected.
class MobileSelectionInputCallout : public MobileCalloutBase
{
    Q_OBJECT
    Q_PROPERTY(QJsonArray selection READ selection WRITE setSelection NOTIFY selectionChanged)

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileSelectionInputCallout";

    explicit MobileSelectionInputCallout(QWidget* parent = nullptr);
    ~MobileSelectionInputCallout() override;

    CancelButton* cancelBtn() const { return m_cancelBtn; }
    QLabel* hintLabel() const { return m_hintLabel; }
    QListWidget* list() const { return m_list; }
    OKButton* okBtn() const { return m_okBtn; }
    QLabel* promptLabel() const { return m_promptLabel; }

    void setPrompt(const QString& prompt);
    void setHint(const QString& hint);

    QJsonArray selection() const { return m_selection; }
    void setSelection(const QJsonArray& pairs);

    // The pair of the selected row; an empty array when none is selected.
    QJsonArray selectedPair() const;

Q_SIGNALS:
    void selectionChanged();

private:
    CancelButton* m_cancelBtn;
    QLabel* m_hintLabel;
    QListWidget* m_list;
    OKButton* m_okBtn;
    QLabel* m_promptLabel;
    QJsonArray m_selection;
};
