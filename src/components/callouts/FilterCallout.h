#pragma once

#include "platform/Popup.h"

#include <QColor>
#include <QList>

class OdooSearchViewArch;
class OdooToggleButton;
class QHBoxLayout;
class QVBoxLayout;

// The filter pop-up of a record list: the filters of a search view laid out
// in rows across the top of the application (skin SearchCalloutSkin; one
// frame after it opens it places itself at the top left at the
// application's width; a press outside closes it without commit).
//
// setArch() lays the root's children out in order: "newline" starts a new
// row (each row scrolls sideways) below the rows before it; "separator"
// adds a vertical rule 48 units high with a 1-unit stroke of 0x666666 to the
// current row; "filter" with a `string` adds an OdooToggleButton so
// labelled, at least 48 units high and 75 wide; "group" and "search" are
// walked in place, and a row begun inside them ends with them (the nodes
// after them continue the row that was current before); other nodes add
// nothing. A tap on a filter emits toggleButtonClick(button). Which filters
// are selected is read from the buttons; the pop-up applies none of them.
class FilterCallout : public platform::Popup
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(qreal backgroundAlpha READ backgroundAlpha WRITE setBackgroundAlpha)

public:
    static constexpr const char* className = "co.velmarik.components.callouts::FilterCallout";

    explicit FilterCallout(QWidget* parent = nullptr);
    ~FilterCallout() override;

    // Lays out the filters of a search view's tree (replacing earlier ones);
    // null leaves the pop-up empty. The tree is not kept.
    void setArch(const OdooSearchViewArch* root);

    // The rows, top to bottom: each the widgets of one row, in order.
    QList<QList<QWidget*>> rows() const;
    QList<OdooToggleButton*> filterButtons() const;

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal backgroundAlpha() const { return m_backgroundAlpha; }
    void setBackgroundAlpha(qreal alpha);

Q_SIGNALS:
    void toggleButtonClick(OdooToggleButton* button);

protected:
    void placeInLayer() override;

private:
    struct Row;
    Row* addRow();
    void walk(const OdooSearchViewArch* node, Row*& current);

    QVBoxLayout* m_rowsLayout;
    QList<Row*> m_rows;
    QColor m_backgroundColor;
    qreal m_backgroundAlpha = 1.0;
    bool m_atTop = false;
};
