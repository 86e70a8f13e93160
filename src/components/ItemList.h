#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class IconItemRenderer;
class QVBoxLayout;

// A vertical list with single selection over a list of items (JSON values):
// one row widget (an IconItemRenderer, or a subclass chosen by the owner)
// per item, scrolled kinetically by drag (QScroller) with overshoot past
// both ends, by the wheel and by the keyboard.
//
// Rows are reused: a new item list gives its items to the rows there are
// and creates or removes only the difference, so appending a page adds only
// the new rows. A tap on a row selects it and emits change(); a selection
// set by code emits only selectedIndexChanged().
//
// Subclasses learn of every change of the vertical position (overshoot
// included) through verticalPositionChanged().
class ItemList : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(QJsonArray dataProvider READ dataProvider WRITE setDataProvider NOTIFY dataProviderChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString labelField READ labelField WRITE setLabelField)

public:
    using ItemFunction = std::function<QString(const QJsonValue& item)>;
    using RendererFactory = std::function<IconItemRenderer*(QWidget* parent)>;

    explicit ItemList(QWidget* parent = nullptr);
    ~ItemList() override;

    QJsonArray dataProvider() const { return m_items; }
    void setDataProvider(const QJsonArray& items);
    int count() const { return int(m_items.size()); }
    QJsonValue itemAt(int index) const;

    // -1 while nothing is selected.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QJsonValue selectedItem() const;

    // The row class; the default makes plain IconItemRenderers. Setting it
    // makes every row anew.
    void setItemRenderer(RendererFactory factory);
    IconItemRenderer* rendererAt(int index) const;

    // The row title of an item: the label function when one is set, else
    // the item's labelField member ("label" by default) as text, else a
    // text item itself.
    QString itemToLabel(const QJsonValue& item) const;
    ItemFunction labelFunction() const { return m_labelFunction; }
    void setLabelFunction(ItemFunction function);
    QString labelField() const { return m_labelField; }
    void setLabelField(const QString& field);

    // The vertical scroll position in pixels, overshoot included (negative
    // while pulled past the top).
    qreal verticalPosition() const { return m_position; }
    // The height of all rows together, which may be less than the view.
    int contentHeight() const;
    // The visible height.
    int visibleHeight() const;

    // Taps of rows land here (a row calls it on its owning list).
    void rowTapped(IconItemRenderer* row);

Q_SIGNALS:
    void dataProviderChanged();
    void selectedIndexChanged();
    // The user selected a row.
    void change();

protected:
    // Every change of verticalPosition(), from previous to position.
    virtual void verticalPositionChanged(qreal position, qreal previous);
    // A row was made; subclasses hand it their functions here.
    virtual void rendererCreated(IconItemRenderer* row);
    // Asks every row to compute its texts again.
    void refreshRows();

    bool viewportEvent(QEvent* event) override;

private:
    void syncRows();
    void setPosition(qreal position);
    void scrollBarMoved(int value);

    QJsonArray m_items;
    int m_selectedIndex = -1;
    RendererFactory m_factory;
    ItemFunction m_labelFunction;
    QString m_labelField = QStringLiteral("label");
    QWidget* m_content;
    QVBoxLayout* m_rowsLayout;
    QList<IconItemRenderer*> m_rows;
    qreal m_position = 0;
    bool m_inScrollEvent = false;
};
