#pragma once

#include <QLineEdit>

class QTimer;

// A one-line search field that asks for a search once the user stops
// typing: every change of the text by the user (typing, deleting, pasting)
// restarts a one-shot timer of 750 ms, at whose end searchRequest() is
// emitted once. The return key (labelled "search" on soft keyboards) emits
// enter() and stops a running timer; a text set by code emits nothing and
// leaves a running timer alone.
class SearchInput : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components::SearchInput";
    static constexpr int kDelayMs = 750;

    explicit SearchInput(QWidget* parent = nullptr);

    // Whether a search request is pending.
    bool isTimerRunning() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

Q_SIGNALS:
    void searchRequest();
    void enter();

private:
    QTimer* m_timer;
};
